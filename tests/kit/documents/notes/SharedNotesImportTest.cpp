/*
 * Brings notes from widgets and from older files into the shared notes document. Widget data is
 * first parsed into plain records, which importOstrelWidgets() then matches with stored notes or
 * turns into new ones, while absorb() adds notes from older files without duplicating what is
 * there. The last test runs the whole path through openSharedNotes() and checks that it happens
 * only while no shared file exists. Ids, the import time and the clock are fixed, so whole notes
 * can be compared.
 */
#include "kit/documents/notes/OpenSharedNotes.h"
#include "kit/documents/notes/SharedNotes.h"

#include "tests/kit/documents/common/SharedDocumentTestSupport.h"

using namespace Qt::StringLiterals;

namespace {

using kit::Date;
using kit::QuickNote;
using kit::SharedNotes;
using Widget = SharedNotes::OstrelWidget;

QUuid importID(const char *text)
{
    return QUuid::fromString(QLatin1StringView(text));
}

const QUuid widgetA = importID("A0000000-0000-4000-8000-000000000001");
const QUuid widgetB = importID("A0000000-0000-4000-8000-000000000002");
const QUuid named = importID("B0000000-0000-4000-8000-000000000001");
// Dates of new notes count down from here by one for each place in the widget list, 1000, 999,
// 998, which keeps the list's order when sorted newest first.
const Date importNow{1000};

QStringList noteTexts(const SharedNotes &document)
{
    QStringList texts;
    for (const QuickNote &note : document.notes)
        texts.append(note.text);
    return texts;
}

using SharedNotesImportTest = SharedDocumentFolderTest;

} // namespace

TEST_F(SharedNotesImportTest, WidgetsBecomeNotesNewestFirstAndEachNoteIsClaimedOnce)
{
    // The blank widget makes no note but still uses up its place: A at place 1 and B at place 2
    // get 999 and 998. A new note takes the id its widget names, or else the widget's own id; if
    // that id is already in use, the clock supplies a fresh one.
    const struct {
        const char *name;
        SharedNotes start;
        QList<Widget> widgets;
        QList<QuickNote> expected;
        // How many widgets end up with a note, whether new or matched; the blank one does not
        // count.
        qsizetype mapped;
        // Ids of stored notes that may not be matched again, even where both id and text would
        // fit.
        QSet<QUuid> claimed = {};
    } rows[] = {
        {"blank widget skipped, dates by position", {},
         {{.widget = widgetB, .note = std::nullopt, .text = u" \n"_s}, {.widget = widgetA, .note = std::nullopt, .text = u"A"_s},
          {.widget = named, .note = std::nullopt, .text = u"B"_s}},
         {QuickNote::make(widgetA, u"A"_s, Date{999}), QuickNote::make(named, u"B"_s, Date{998})}, 2},
        {"same text twice keeps both widget ids", {},
         {{.widget = widgetA, .note = std::nullopt, .text = u"same"_s}, {.widget = widgetB, .note = std::nullopt, .text = u"same"_s}},
         {QuickNote::make(widgetA, u"same"_s, Date{1000}), QuickNote::make(widgetB, u"same"_s, Date{999})}, 2},
        {"a repeated note id gets a fresh one", {},
         {{.widget = widgetA, .note = named, .text = u"one"_s}, {.widget = widgetB, .note = named, .text = u"two"_s}},
         {QuickNote::make(named, u"one"_s, Date{1000}), QuickNote::make(platform::FakeClock::idNumber(1), u"two"_s, Date{999})}, 2},
        {"never-edited note takes the widget's text",
         {.notes = {QuickNote::make(widgetA, u"old"_s, Date{995})}},
         {{.widget = widgetA, .note = std::nullopt, .text = u" new "_s}},
         {QuickNote::make(widgetA, u" new "_s, Date{995}, Date{1000})}, 1},
        {"edited note stays and a new one is made",
         {.notes = {QuickNote::make(widgetA, u"old"_s, Date{995}, Date{996})}},
         {{.widget = widgetA, .note = std::nullopt, .text = u"new"_s}},
         {QuickNote::make(widgetA, u"old"_s, Date{995}, Date{996}), QuickNote::make(platform::FakeClock::idNumber(1), u"new"_s, Date{1000})}, 1},
        {"named note matched even with another text",
         {.notes = {QuickNote::make(named, u"stored"_s, Date{5})}},
         {{.widget = widgetA, .note = named, .text = u"widget"_s}},
         {QuickNote::make(named, u"stored"_s, Date{5})}, 1},
        {"a claimed note is matched by neither id nor text",
         {.notes = {QuickNote::make(widgetA, u"same"_s, Date{5})}},
         {{.widget = widgetA, .note = std::nullopt, .text = u"same"_s}},
         {QuickNote::make(widgetA, u"same"_s, Date{5}), QuickNote::make(platform::FakeClock::idNumber(1), u"same"_s, Date{1000})}, 1,
         {widgetA}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // A new clock for each row restarts the generated ids, so every row that needs one can
        // expect idNumber(1).
        platform::FakeClock clock;
        SharedNotes document = row.start;
        // A stored note whose modified date still equals its created date takes the widget's text,
        // with importNow as its modified date. One edited since, here 996 against 995, keeps its
        // text, and the widget's text goes into a note of its own.
        const QHash<QUuid, QUuid> map = document.importOstrelWidgets(row.widgets, row.claimed, importNow, clock);
        EXPECT_EQ(document.notes, row.expected);
        EXPECT_EQ(map.size(), row.mapped);
        // The map's values have to be ids of notes in the document, or a widget would point at
        // nothing.
        for (const QUuid &noteID : map)
            EXPECT_TRUE(document.note(noteID).has_value());
    }
}

TEST_F(SharedNotesImportTest, OlderNotesAreAbsorbedByIdOrText)
{
    const SharedNotes widgetNotes{.notes = {QuickNote::make(widgetA, u"Milk"_s, Date{999})}};
    SharedNotes document = widgetNotes;
    // Texts match after trimming, so "  Milk\n" adds no note under its other id and only hands
    // over its pin. An entry with a known id does not change the text either. "first" comes in
    // unpinned, so its pin must come from another entry with the same id.
    document.absorb({
        QuickNote::make(named, u"  Milk\n"_s, Date{1}, std::nullopt, true),
        QuickNote::make(widgetA, u"other"_s, Date{1}),
        QuickNote::make(widgetB, u" "_s, Date{1}, std::nullopt, true),
        QuickNote::make(widgetB, u"first"_s, Date{1}),
        QuickNote::make(widgetB, u"second"_s, Date{2}, std::nullopt, true),
    });
    EXPECT_EQ(noteTexts(document), (QStringList{u"Milk"_s, u"first"_s}));
    EXPECT_TRUE(document.notes[0].pinned);
    EXPECT_TRUE(document.notes[1].pinned);
}

TEST_F(SharedNotesImportTest, ReadsWidgetsAndOlderFiles)
{
    // An unreadable note id is dropped but its widget stays, and a missing text reads as empty.
    // Entries of another kind, or with no kind, are left out.
    const QByteArray widgets = R"([{"id":"A0000000-0000-4000-8000-000000000001","kind":"note","options":{"note":"nope","text":"x"}},
        {"id":"A0000000-0000-4000-8000-000000000002","kind":"timer","options":{"text":"t"}},
        {"id":"A0000000-0000-4000-8000-000000000003","options":{"text":"t"}},
        {"id":"A0000000-0000-4000-8000-000000000004","kind":"note","options":{"note":"B0000000-0000-4000-8000-000000000001"}}])";
    EXPECT_EQ(SharedNotes::ostrelWidgets(widgets),
              (QList<Widget>{{.widget = widgetA, .note = std::nullopt, .text = u"x"_s},
                             {.widget = importID("A0000000-0000-4000-8000-000000000004"), .note = named, .text = QString()}}));
    EXPECT_TRUE(SharedNotes::ostrelWidgets(QByteArray("{}")).isEmpty());

    EXPECT_FALSE(SharedNotes::legacyNotes("[]").has_value());
    // NaN is not valid JSON, so the whole file fails to parse. The next text is valid JSON with a
    // date that lacks a zone, and there only that field falls back, to the created date of 10.
    const auto older = SharedNotes::legacyNotes(R"({"notes":[{"id":"B0000000-0000-4000-8000-000000000001","text":"t",
        "created":"2001-01-01T00:00:10Z","modified":NaN}]})");
    EXPECT_FALSE(older.has_value());
    const auto dated = SharedNotes::legacyNotes(R"({"notes":[{"id":"B0000000-0000-4000-8000-000000000001","text":"t",
        "created":"2001-01-01T00:00:10Z","modified":"2001-01-01T00:00:20"}]})");
    ASSERT_TRUE(dated.has_value());
    EXPECT_EQ(*dated, QList<QuickNote>{QuickNote::make(named, u"t"_s, Date{10})});
}

TEST_F(SharedNotesImportTest, OpeningWithoutAFileImportsOnceAndAnnounces)
{
    const QString corvel = m_base + u"/Pellmar Corvel/Notes.json"_s;
    writeAll(SharedNotes::legacyFileURL(folder()),
             R"({"notes":[{"id":"B0000000-0000-4000-8000-000000000001","text":"older","created":"2001-01-01T00:00:10Z"}]})");
    // A JSON array is not a notes file; it adds nothing and must not stop the other source from
    // being imported.
    writeAll(corvel, "[1,2]");
    {
        const auto document = kit::openSharedNotes(folder(), m_center, m_clock, QString(), corvel);
        EXPECT_EQ(noteTexts(document->value()), QStringList{u"older"_s});
        EXPECT_EQ(document->revision(), 1);
        EXPECT_EQ(m_center.posted().size(), 1);
        // Removing the imported note makes a second import visible: the older file is still there,
        // so the note would come back on reopening.
        ASSERT_TRUE(document->update([](SharedNotes &value) { value.remove(named); }));
    }
    const auto again = kit::openSharedNotes(folder(), m_center, m_clock, QString(), corvel);
    EXPECT_TRUE(again->value().notes.isEmpty());
    EXPECT_TRUE(SharedNotes::corvelFileURL().endsWith(u"/Pellmar Corvel/Notes.json"_s));
}
