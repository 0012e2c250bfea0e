/*
 * Merges older colours from two sources, colour picker widgets and a comma-separated corvel text,
 * into one SharedColors. A table drives the merge itself with values given directly. The second
 * test writes settings files for several domains, runs legacyImport under different identifiers
 * and namespaces, and at last hands it to a SharedDocument as its migration. The settings must be
 * written and synced before an import looks for them.
 */
#include "kit/documents/colours/SharedColorsImport.h"
#include "kit/documents/common/SharedDocument.h"

#include "tests/kit/documents/common/SharedDocumentTestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace Qt::StringLiterals;

namespace {

using kit::SharedColors;
using kit::SharedColorsImport;

// Builds the stored widget list with one picker per text. The colours are one comma-separated
// string, the form that the import accepts; the table below shows that an array of colours gives
// none.
QByteArray pickers(const QStringList &colourTexts)
{
    QJsonArray widgets;
    for (const QString &colours : colourTexts)
        widgets.append(QJsonObject{{u"kind"_s, u"colorPicker"_s}, {u"options"_s, QJsonObject{{u"colors"_s, colours}}}});
    return QJsonDocument(widgets).toJson();
}

struct InterleaveRow {
    const char *name;
    std::optional<QByteArray> widgets;
    std::optional<QString> corvel;
    // Empty means that no import is expected at all, which the test turns into nullopt and not
    // into an empty SharedColors.
    QStringList merged;
};

// The sources take turns, widgets in order and corvel last, and a colour already taken is skipped.
// In the first row turn one gives FF0000, 00FF00, ABCDEF; turn two meets 00FF00 again and adds
// 123456; turn three adds 0000FF. Four widgets reach the limit of twelve after three turns. One
// element that is no object spoils the whole widget list, but corvel's colours still count.
const InterleaveRow interleaveRows[] = {
    {"widgets_then_corvel_by_turns", pickers({u"ff0000, 00ff00,0000ff"_s, u"#00FF00,#123456"_s}), u"abcdef"_s,
     {u"#FF0000"_s, u"#00FF00"_s, u"#ABCDEF"_s, u"#123456"_s, u"#0000FF"_s}},
    {"corvel_last_in_each_turn", pickers({u"#AAAAAA,#BBBBBB"_s}), u"#CCCCCC, #DDDDDD"_s,
     {u"#AAAAAA"_s, u"#CCCCCC"_s, u"#BBBBBB"_s, u"#DDDDDD"_s}},
    {"four_widgets_fill_twelve",
     pickers({u"100001,100002,100003,100004,100005,100006"_s, u"200001,200002,200003,200004,200005,200006"_s,
              u"300001,300002,300003,300004,300005,300006"_s, u"400001,400002,400003,400004,400005,400006"_s}),
     std::nullopt,
     {u"#100001"_s, u"#200001"_s, u"#300001"_s, u"#400001"_s, u"#100002"_s, u"#200002"_s, u"#300002"_s, u"#400002"_s,
      u"#100003"_s, u"#200003"_s, u"#300003"_s, u"#400003"_s}},
    {"same_colour_everywhere_once", pickers({u"#111111,#222222"_s, u"#222222"_s}), u"111111"_s,
     {u"#111111"_s, u"#222222"_s}},
    {"capital_kind_and_array_colours",
     R"([{"kind":"ColorPicker","options":{"colors":"#111111"}},{"kind":"colorPicker","options":{"colors":["#222222"]}}])",
     u"#333333"_s, {u"#333333"_s}},
    {"a_text_in_the_widget_list", R"([{"kind":"colorPicker","options":{"colors":"#111111"}},"x"])", u"#333333"_s,
     {u"#333333"_s}},
    {"widgets_not_json", QByteArray("{not json"), u"#333333"_s, {u"#333333"_s}},
    {"nothing_usable", pickers({u"red, #FFF"_s}), u"##ff0000"_s, {}},
    {"no_values", std::nullopt, std::nullopt, {}},
};

class SharedColorsImportTest : public SharedDocumentFolderTest {
protected:
    void TearDown() override
    {
        // Removing by file path clears what the test left in the settings folder, so that later
        // tests do not find these domains.
        for (const QString &domain : m_written)
            QFile::remove(kit::UserDefaults(domain).filePath());
    }
    void write(const QString &domain, const QString &key, const QVariant &value)
    {
        kit::UserDefaults defaults(domain);
        // Bytes and text are stored by different setters because the kind matters to the reader:
        // the widget list has to be data, not text.
        if (value.typeId() == QMetaType::QByteArray)
            defaults.setData(key, value.toByteArray());
        else
            defaults.setValue(key, value);
        // Puts the values into the file at once, since the test reads such a file directly
        // afterwards.
        defaults.sync();
        m_written.append(domain);
    }
    QStringList m_written;
};

} // namespace

TEST_F(SharedColorsImportTest, MergesWidgetsAndCorvelByTurns)
{
    for (const InterleaveRow &row : interleaveRows) {
        SCOPED_TRACE(row.name);
        const std::optional<SharedColors> imported = SharedColorsImport::imported(row.widgets, row.corvel);
        EXPECT_EQ(imported, row.merged.isEmpty() ? std::nullopt : std::optional<SharedColors>(SharedColors(row.merged)));
        // The expected value above went through the SharedColors constructor, which cuts a list to
        // twelve by itself. Comparing the plain list as well shows a row that is too long or not
        // normalized.
        EXPECT_EQ(imported.value_or(SharedColors{}).recent(), row.merged);
    }
}

// The suites follow the own identifier's suffix, the own word reads the own defaults, and
// under a test namespace only the suites the own defaults name are read. No file of another
// application is written.
TEST_F(SharedColorsImportTest, ReadsTheSiblingsOfTheOwnIdentifier)
{
    write(u"app.orlanthe.ostrel"_s, u"widgets"_s, pickers({u"#111111"_s}));
    write(u"app.orlanthe.corvel"_s, u"corvel.colorpicker.recent"_s, u"#222222, #333333"_s);
    write(u"app.orlanthe.ostrel.beta"_s, u"widgets"_s, pickers({u"#444444"_s}));
    write(u"test.corvel"_s, u"corvel.colorpicker.recent"_s, u"#555555"_s);
    const QString ownPath = testenv::freshFolder(u"own"_s) + u"/own.conf"_s;
    auto own = kit::UserDefaults::atPath(ownPath);
    own.setData(u"widgets"_s, pickers({u"#666666"_s}));
    // This suite counts only under a namespace. The first expectation below has none and gets
    // #222222 and #333333 from the sibling suite, not #555555.
    own.setValue(u"legacyCorvelDomain"_s, u"test.corvel"_s);
    own.sync();
    // Kept from before the first import, to compare with the file at the end.
    const QByteArray corvelFile = testenv::readFile(kit::UserDefaults(u"app.orlanthe.corvel"_s).filePath());

    const auto colours = [&](std::optional<QString> identifier, std::optional<QString> namespaceName = std::nullopt) {
        const std::optional<SharedColors> imported = SharedColorsImport::legacyImport(
            {.ownIdentifier = std::move(identifier), .ownDefaults = own, .folder = folder(std::move(namespaceName))});
        // A word stands for no import, so that it cannot be mistaken for an import with an empty
        // list.
        return imported ? imported->recent() : QStringList{u"none"_s};
    };
    EXPECT_EQ(colours(u"app.orlanthe.vavi"_s), (QStringList{u"#111111"_s, u"#222222"_s, u"#333333"_s}));
    // The suffix carries over to the sibling names: the beta widgets are found, and with no beta
    // corvel suite nothing else joins them.
    EXPECT_EQ(colours(u"app.orlanthe.vavi.beta"_s), (QStringList{u"#444444"_s}));
    // When the own identifier is the widgets' one, the defaults passed in are read, giving #666666
    // and not the #111111 in the settings file of that name.
    EXPECT_EQ(colours(u"app.orlanthe.ostrel"_s), (QStringList{u"#666666"_s, u"#222222"_s, u"#333333"_s}));
    EXPECT_EQ(colours(u"com.example.vavi"_s), (QStringList{u"none"_s}));
    EXPECT_EQ(colours(std::nullopt), (QStringList{u"none"_s}));
    EXPECT_EQ(colours(u"app.orlanthe.vavi"_s, u"tag"_s), (QStringList{u"#555555"_s}));
    // An identifier with path parts in it yields nothing, and the suite name below is refused in
    // the same way.
    EXPECT_EQ(colours(u"app.orlanthe.vavi/../x"_s), (QStringList{u"none"_s}));
    own.setValue(u"legacyCorvelDomain"_s, u"../app.orlanthe.corvel"_s);
    EXPECT_EQ(colours(u"app.orlanthe.vavi"_s, u"tag"_s), (QStringList{u"none"_s}));

    // As the document's migration it fills a new document once.
    const auto migrate = [&] {
        return SharedColorsImport::legacyImport({.ownIdentifier = u"app.orlanthe.vavi"_s, .ownDefaults = own, .folder = folder()});
    };
    kit::SharedDocument<SharedColors> document(folder(), QString(SharedColors::name), SharedColors{}, m_center, m_clock, migrate);
    EXPECT_EQ(document.value().recent(), (QStringList{u"#111111"_s, u"#222222"_s, u"#333333"_s}));
    EXPECT_EQ(document.revision(), 1);
    EXPECT_EQ(testenv::readFile(kit::UserDefaults(u"app.orlanthe.corvel"_s).filePath()), corvelFile);
    // The beta import looked for this suite, and looking must not create its file.
    EXPECT_FALSE(QFile::exists(kit::UserDefaults(u"app.orlanthe.corvel.beta"_s).filePath()));
}
