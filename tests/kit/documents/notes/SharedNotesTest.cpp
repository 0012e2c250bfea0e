/*
 * Exercises the rules by which the shared notes document settles competing edits, reads stored
 * JSON and orders notes for display. Most tests start from a single stored note and apply one
 * change through setText() or merge(), passing the edit's own date and the current time
 * separately. The later date normally decides, but a stored date too far ahead of the current time
 * does not count. Blank text acts as a deletion and follows the same rule.
 */
#include "kit/documents/notes/OpenSharedNotes.h"
#include "kit/documents/notes/SharedNotes.h"

#include "tests/kit/documents/common/SharedDocumentTestSupport.h"

#include <QJsonDocument>

using namespace Qt::StringLiterals;

namespace {

using kit::Date;
using kit::QuickNote;
using kit::SharedNotes;

QUuid noteID(const char *text)
{
    return QUuid::fromString(QLatin1StringView(text));
}

const QUuid storedID = noteID("11111111-1111-4111-8111-111111111111");

// The text uses the composed é and the created date is 100, so the tests can tell whether an edit
// rewrote the text or touched the creation date.
SharedNotes oneNote(Date modified, bool pinned = false)
{
    return SharedNotes{.notes = {QuickNote::make(storedID, u"Caf\u00E9"_s, Date{100}, modified, pinned)}};
}

using SharedNotesTest = SharedDocumentFolderTest;

} // namespace

// One stored note "Café" modified at `stored`; an edit of its text at `edit` seen at `now`.
TEST_F(SharedNotesTest, SetTextKeepsTheNewerText)
{
    const struct {
        const char *name;
        double stored, edit, now;
        QString text;
        std::optional<std::pair<QString, double>> kept; // none: the note is gone
    } rows[] = {
        {"older edit loses", 500, 499, 1000, u"new"_s, {{u"Caf\u00E9"_s, 500}}},
        {"newer edit wins", 500, 600, 1000, u"new"_s, {{u"new"_s, 600}}},
        {"stored date an hour in the future loses", 4600, 999, 1000, u"new"_s, {{u"new"_s, 999}}},
        {"blank text removes", 500, 600, 1000, u"  \n"_s, std::nullopt},
        {"blank but older edit keeps the note", 500, 400, 1000, u"  \n"_s, {{u"Caf\u00E9"_s, 500}}},
        {"canonically equal text changes nothing", 500, 600, 1000, u"Cafe\u0301"_s, {{u"Caf\u00E9"_s, 500}}},
        {"text kept as written", 500, 600, 1000, u" x \n"_s, {{u" x \n"_s, 600}}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        SharedNotes document = oneNote(Date{row.stored});
        // The edit's date is compared with the stored one, except when the stored one lies far
        // ahead of now: 4600 is 3600 past 1000, so the edit at 999 wins although it is the smaller
        // number. Without this, a device with a wrong clock could block later edits.
        document.setText(row.text, storedID, Date{row.edit}, Date{row.now});
        const std::optional<QuickNote> note = document.note(storedID);
        ASSERT_EQ(note.has_value(), row.kept.has_value());
        if (!note)
            continue;
        // Comparing bytes tells the composed é from e with a combining accent, which the equality
        // of QuickNote treats as the same.
        EXPECT_EQ(note->text.toUtf8(), row.kept->first.toUtf8());
        EXPECT_EQ(note->modified, Date{row.kept->second});
        EXPECT_EQ(note->created, Date{100});
    }

    SharedNotes document = oneNote(Date{500});
    // For an unknown id, blank text creates nothing, while real text adds a note whose created and
    // modified dates are both the edit's date.
    document.setText(u" \n"_s, noteID("22222222-2222-4222-8222-222222222222"), Date{600}, Date{1000});
    EXPECT_EQ(document, oneNote(Date{500}));
    document.setText(u"two"_s, noteID("22222222-2222-4222-8222-222222222222"), Date{600}, Date{1000});
    ASSERT_EQ(document.notes.size(), 2);
    EXPECT_EQ(document.notes[1], QuickNote::make(noteID("22222222-2222-4222-8222-222222222222"), u"two"_s, Date{600}));
}

TEST_F(SharedNotesTest, MergeTakesThePinEvenFromALosingEdit)
{
    // The stored note is unpinned, modified at 500 and created at 100. A stale edit at 400 loses
    // its text but still sets the pin. A newer one at 600 replaces the text and the modified date,
    // yet the created date stays 100, not the incoming 1. A blank newer one removes the note even
    // though it is pinned.
    const struct {
        const char *name;
        QuickNote incoming;
        std::optional<QuickNote> kept;
    } rows[] = {
        {"stale note only pins", QuickNote::make(storedID, u"old"_s, Date{1}, Date{400}, true), oneNote(Date{500}, true).notes[0]},
        {"newer note replaces text", QuickNote::make(storedID, u"new"_s, Date{1}, Date{600}, false),
         QuickNote::make(storedID, u"new"_s, Date{100}, Date{600})},
        {"blank newer note removes", QuickNote::make(storedID, u" "_s, Date{1}, Date{600}, true), std::nullopt},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        SharedNotes document = oneNote(Date{500});
        document.merge(row.incoming, Date{1000});
        EXPECT_EQ(document.note(storedID), row.kept);
    }
}

TEST_F(SharedNotesTest, ReadsLenientlyAndDropsRepeatedIds)
{
    const QJsonObject stored = QJsonDocument::fromJson(R"({"notes":[3,{"text":"no id"},
        {"id":"11111111-1111-4111-8111-111111111111","text":"first","created":5},
        {"id":"11111111-1111-4111-8111-111111111111","text":"second"}],"extra":1})").object();
    // The fallback version of -1 would show up in the next check if reading failed as a whole. A
    // missing version reads as 1, entries that are no notes are skipped, and the first of two
    // notes with one id stays.
    const SharedNotes read = SharedNotes::fromJson(stored).value_or(SharedNotes{.version = -1});
    EXPECT_EQ(read.version, 1);
    ASSERT_EQ(read.notes.size(), 1);
    EXPECT_EQ(read.notes[0], QuickNote::make(storedID, u"first"_s, Date{5}));
    EXPECT_EQ(SharedNotes::fromJson({})->toJson(), QJsonDocument::fromJson(R"({"notes":[],"version":1})").object());

    // A document built in memory can hold the same id twice, so remove() has to take out every
    // copy and not stop at the first.
    SharedNotes twice{.notes = {read.notes[0], read.notes[0]}};
    twice.remove(storedID);
    EXPECT_TRUE(twice.notes.isEmpty());
}

TEST_F(SharedNotesTest, VisibleNotesArePinnedThenLatestThenById)
{
    const QUuid zero = noteID("0AAAAAAA-0000-4000-8000-000000000000");
    const QUuid letter = noteID("AAAAAAAA-0000-4000-8000-000000000000");
    // Each note tests one step of the order. The pinned one leads despite the oldest modified
    // date, "recent" at 100 comes before the two at 60, and those two are ordered by id, 0AAAAAAA
    // before AAAAAAAA. The blank note would come first by pin and date, but it is not visible at
    // all.
    const SharedNotes document{.notes = {
                                   QuickNote::make(letter, u"a"_s, Date{0}, Date{60}),
                                   QuickNote::make(storedID, u"recent"_s, Date{0}, Date{100}),
                                   QuickNote::make(zero, u"0"_s, Date{0}, Date{60}),
                                   QuickNote::make(noteID("BBBBBBBB-0000-4000-8000-000000000000"), u"   \n"_s, Date{0}, Date{900}, true),
                                   QuickNote::make(noteID("CCCCCCCC-0000-4000-8000-000000000000"), u"pinned"_s, Date{0}, Date{-600000}, true),
                               }};
    QStringList texts;
    for (const QuickNote &note : document.visibleNotes())
        texts.append(note.text);
    EXPECT_EQ(texts, (QStringList{u"pinned"_s, u"recent"_s, u"0"_s, u"a"_s}));
}
