/*
 * Drives the library's list model over a view model and engine, and reads the outcome back through
 * roles, signals and menu entries. A test usually adds its copies first and then calls make, which
 * builds the view model and the list over them. After that it changes the selection, section, sort
 * or query on the view model, or picks from the list's own menus, and checks what the rows say.
 * Row numbers count the group headers too, so rows are looked up by text or id, and looked up
 * again after a change that can move them. The relaunch test builds its own view model and list
 * instead.
 */
#include "app/library/list/LibraryListModel.h"

#include "LibraryListRig.h"
#include "core/capture/engine/HistoryEdits.h"
#include "core/capture/engine/PinsAndBoards.h"
#include "core/capture/engine/VaviEngine.h"
#include "core/models/library/VaviLibraryViewModel.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

using app::LibraryListModel;
using app::LibraryMenuEntry;
using librarytest::at;
using vavi::VaviKind;
using namespace Qt::StringLiterals;

namespace {

// Four copies in two day groups: Today [a, b, c] and Yesterday [d].
struct TwoGroups : LibraryListRig {
    // Adds the copies from oldest to newest, so a, at 11 on day 13, is the newest and heads the
    // list. make comes last because it builds the list over the copies made so far.
    TwoGroups()
    {
        d = lib.text(u"d"_s, at(12, 9));
        c = lib.text(u"c"_s, at(13, 9));
        b = lib.text(u"b"_s, at(13, 10));
        a = lib.text(u"a"_s, at(13, 11));
        make();
    }
    // Gives one mark per copy in the order a, b, c, d, wherever the rows are, so headers leave no
    // mark. Copies are found by their text, so the four texts must stay different.
    QString separators()
    {
        QString drawn;
        for (const vavi::VaviItem &item : {a, b, c, d})
            drawn += role(rowOfText(item.text->toString()), LibraryListModel::separatorRole).toBool() ? u'|' : u'.';
        return drawn;
    }
    vavi::VaviItem a, b, c, d;
};

TEST(LibraryListModel, HeadersComeBeforeEachTitledGroupAndKeysAreUnique)
{
    TwoGroups rig;
    // Stays attached for the whole test, so it also watches the changes that setSort causes below.
    // In Warning mode it logs a broken model rule and does not fail the test.
    QAbstractItemModelTester tester(rig.list.get(), QAbstractItemModelTester::FailureReportingMode::Warning);
    QStringList shown;
    QSet<QString> keys;
    for (int row = 0; row < rig.list->rowCount(); ++row) {
        const bool header = rig.role(row, LibraryListModel::headerRole).toBool();
        shown.append((header ? u"# "_s : QString()) + rig.role(row, LibraryListModel::titleRole).toString());
        keys.insert(rig.role(row, LibraryListModel::keyRole).toString());
    }
    EXPECT_EQ(shown, (QStringList{u"# Today"_s, u"a"_s, u"b"_s, u"c"_s, u"# Yesterday"_s, u"d"_s}));
    // A set drops duplicates, so its size reaches the six rows shown only when no two rows,
    // headers included, share a key.
    EXPECT_EQ(keys.size(), shown.size());
    EXPECT_TRUE(keys.contains(u"group.Today"_s));

    // Sorted by name the list is one untitled block: no header at all.
    rig.model->setSort(vavi::VaviLibrarySort::name);
    // Four rows for four copies: both header rows are gone.
    EXPECT_EQ(rig.list->rowCount(), 4);
    EXPECT_FALSE(rig.role(0, LibraryListModel::headerRole).toBool());
}

struct SeparatorCase {
    const char *name;
    // Text of the copy to select, empty for no selection.
    QString selected;
    QString expected; // a, b, c, d: '|' draws the hairline
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SeparatorCase. A failure then prints the case's name instead of the struct's raw bytes.
void PrintTo(const SeparatorCase &row, std::ostream *out)
{
    *out << row.name;
}

class LibraryListSeparatorTest : public ::testing::TestWithParam<SeparatorCase> {};

TEST_P(LibraryListSeparatorTest, NoHairlineTouchesTheSelectedRowOrEndsAGroup)
{
    TwoGroups rig;
    const QString selected = GetParam().selected;
    // An empty text becomes no selection. Any other must belong to a copy in the list, since the
    // optional from itemAt is read without a check.
    const std::optional<QUuid> id = selected.isEmpty() ? std::nullopt
                                  : std::optional(rig.list->itemAt(rig.rowOfText(selected))->id);
    // Starts listening once the rig is built, so only signals from the selection are examined.
    // Equal first and last indexes mean that a signal covers a single row; the loop asks for no
    // minimum number of signals.
    QSignalSpy changed(rig.list.get(), &QAbstractItemModel::dataChanged);
    rig.model->setSelectedID(id);
    EXPECT_EQ(rig.separators(), GetParam().expected);
    // Only the rows whose drawing changed are told.
    for (const QList<QVariant> &signal : changed)
        EXPECT_EQ(signal.at(0).value<QModelIndex>(), signal.at(1).value<QModelIndex>());
}

// With nothing selected, a and b draw their line while c and d end their groups and draw none,
// which reads "||..". Selecting c takes the line from b, just above it, and leaves "|...".
// Selecting d changes no line, because c already ends Today and draws none towards the next group.
INSTANTIATE_TEST_SUITE_P(Selections, LibraryListSeparatorTest,
                         ::testing::Values(SeparatorCase{"b", u"b"_s, u".|.."_s}, SeparatorCase{"d", u"d"_s, u"||.."_s},
                                           SeparatorCase{"none", QString(), u"||.."_s},
                                           SeparatorCase{"c", u"c"_s, u"|..."_s}),
                         testenv::caseName);

TEST(LibraryListModel, ANewSelectionAsksForItsRowOnly)
{
    TwoGroups rig;
    QSignalSpy shows(rig.list.get(), &LibraryListModel::showRequested);
    const QUuid d = rig.d.id;
    rig.model->setSelectedID(d);
    rig.model->setSelectedID(d);
    rig.model->setSelectedID(std::nullopt);
    // The rows are Today, a, b, c, Yesterday, d, so the one request carries row 5. Selecting the
    // same id again and clearing the selection must not ask, or the count would pass 1.
    ASSERT_EQ(shows.count(), 1);
    EXPECT_EQ(shows.at(0).at(0).toInt(), rig.rowOfText(u"d"_s));
    EXPECT_TRUE(rig.role(rig.rowOfText(u"a"_s), LibraryListModel::separatorRole).toBool());
    EXPECT_FALSE(rig.role(rig.rowOfText(u"d"_s), LibraryListModel::selectedRole).toBool());
}

struct TitleCase {
    const char *name;
    VaviKind kind;
    QString text;
    // Without a value the copy is not renamed.
    std::optional<QString> customTitle;
    bool sensitive;
    // The name of the drawing case that titleCaseRole gives, not the title's own text.
    QString expected;
};

void PrintTo(const TitleCase &row, std::ostream *out)
{
    *out << row.name;
}

class LibraryListTitleTest : public ::testing::TestWithParam<TitleCase> {};

TEST_P(LibraryListTitleTest, TheFirstCaseThatAppliesDrawsTheTitle)
{
    LibraryListRig rig;
    const TitleCase &row = GetParam();
    vavi::VaviItem item = rig.lib.add({.kind = row.kind, .text = row.text, .colorHex = std::nullopt,
                                       .date = at(13, 9), .isSensitive = row.sensitive});
    // The rename comes before make, so the list is built over a copy that already has its title
    // and needs no later update.
    if (row.customTitle)
        rig.lib.engine().edits().rename(item.id, *row.customTitle);
    rig.make();
    EXPECT_EQ(rig.role(rig.list->rowOf(item.id), LibraryListModel::titleCaseRole).toString(), row.expected);
}

// These cases fix which rule wins: sensitive goes before code, and a custom title turns a colour
// or code copy into a plain title.
INSTANTIATE_TEST_SUITE_P(
    Kinds, LibraryListTitleTest,
    ::testing::Values(TitleCase{"colour", VaviKind::color, u"#FF0000"_s, std::nullopt, false, u"colour"_s},
                      TitleCase{"named colour", VaviKind::color, u"#FF0000"_s, u"Brand red"_s, false, u"plain"_s},
                      TitleCase{"code", VaviKind::code, u"int x;"_s, std::nullopt, false, u"code"_s},
                      TitleCase{"named code", VaviKind::code, u"int x;"_s, u"Snippet"_s, false, u"plain"_s},
                      TitleCase{"sensitive code", VaviKind::code, u"int x;"_s, std::nullopt, true, u"sensitive"_s},
                      TitleCase{"text", VaviKind::text, u"hello"_s, std::nullopt, false, u"plain"_s}),
    testenv::caseName);

TEST(LibraryListModel, RowsShowTextsAsPlainDataAndCutHugeTitles)
{
    LibraryListRig rig;
    // Eight characters of markup and 100,000 more, far beyond the 1,000 a title may keep. The
    // markup stands at the start so that it survives the cut and can be checked.
    const QString huge = u"<b>x</b>"_s + QString(100'000, u'y');
    const vavi::VaviItem item = rig.lib.add({.kind = VaviKind::text, .text = huge, .appName = u"<i>App</i>"_s,
                                             .date = at(13, 9)});
    const vavi::VaviItem secret = rig.lib.add({.kind = VaviKind::text, .text = u"hunter2"_s, .date = at(13, 10),
                                               .isSensitive = true});
    rig.make();
    const int row = rig.list->rowOf(item.id);
    const QString title = rig.role(row, LibraryListModel::titleRole).toString();
    // The tags must come through as typed, neither stripped nor escaped by the model.
    EXPECT_TRUE(title.startsWith(u"<b>x</b>"_s));
    EXPECT_LE(title.size(), 1'000);
    EXPECT_FALSE(rig.role(row, LibraryListModel::dateRole).toString().isEmpty());
    EXPECT_FALSE(rig.role(rig.list->rowOf(secret.id), LibraryListModel::titleRole).toString().contains(u"hunter2"_s));
}

TEST(LibraryListModel, PinsAndFileSizesReachTheirRows)
{
    LibraryListRig rig;
    const QString folder = testenv::freshFolder(u"list-sizes"_s);
    QFile file(folder + u"/doc.txt"_s);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(2048, 'x'));
    // Closing flushes the 2048 bytes to disk before the list is made and the size is looked up.
    file.close();
    const vavi::VaviItem copy = rig.lib.add({.kind = VaviKind::file, .filePaths = QStringList{file.fileName()},
                                             .date = at(13, 9)});
    rig.make();
    const int row = rig.list->rowOf(copy.id);
    EXPECT_FALSE(rig.role(row, LibraryListModel::pinnedRole).toBool());
    QSignalSpy changed(rig.list.get(), &QAbstractItemModel::dataChanged);
    // Read before the event loop runs again, so this is the text from before the update. The wait
    // then succeeds only on a dataChanged that arrives within 10 seconds, after which the text
    // must differ.
    const QString before = rig.role(row, LibraryListModel::detailRole).toString();
    ASSERT_TRUE(changed.wait(10000));
    EXPECT_NE(rig.role(row, LibraryListModel::detailRole).toString(), before);

    rig.lib.engine().boards().togglePin(copy);
    // Lets the new pin reach the list before it is read. The row is looked up again, because the
    // copy may have moved.
    librarytest::LibraryRig::settle();
    EXPECT_TRUE(rig.role(rig.list->rowOf(copy.id), LibraryListModel::pinnedRole).toBool());
}

// Runs the entry titled `title` (in the submenu when `inBoards`) of row `row`'s menu.
bool choose(LibraryListRig &rig, int row, const QString &title, bool inBoards = false)
{
    // menu has to run first: it fills menuEntries for this row, and choose takes positions within
    // those entries.
    rig.list->menu(row);
    const QList<LibraryMenuEntry> &entries = rig.list->menuEntries();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QList<LibraryMenuEntry> &inner = entries.at(i).entries;
        if (!inBoards && entries.at(i).title == title) {
            // Returns at once, so the entries held by reference are not touched after an action
            // that may change them.
            rig.list->choose(QString::number(i));
            return true;
        }
        for (qsizetype j = 0; inBoards && j < inner.size(); ++j) {
            if (inner.at(j).title == title) {
                // An entry of a submenu is named by both positions, so the first one inside the
                // fourth entry is "3.0".
                rig.list->choose(QString::number(i) + u'.' + QString::number(j));
                return true;
            }
        }
    }
    // Nothing was chosen. Callers assert on this, so a missing entry stops the test there.
    return false;
}

TEST(LibraryListModel, NewPinboardFromTheMenuKeepsTheSectionShown)
{
    LibraryListRig rig;
    const vavi::VaviItem copy = rig.lib.text(u"keep me"_s, at(13, 9));
    rig.make();
    rig.model->setSection(vavi::VaviLibrarySection::today());
    // The row is taken after the section has changed, since the menu belongs to a row of the list
    // as it is now.
    ASSERT_TRUE(choose(rig, rig.list->rowOf(copy.id), u"New Pinboard"_s, true));
    ASSERT_EQ(rig.lib.engine().pinboards().size(), 1);
    const vavi::Pinboard made = rig.lib.engine().pinboards().constFirst();
    EXPECT_EQ(made.name, u"New Pinboard"_s);
    EXPECT_EQ(made.itemIDs, QList<QUuid>{copy.id});
    // Making the board must not switch the library away from Today.
    EXPECT_EQ(rig.model->section(), vavi::VaviLibrarySection::today());
}

TEST(LibraryListModel, ForgettingMovesTheSelectionOrEmptiesTheList)
{
    LibraryListRig rig;
    const vavi::VaviItem older = rig.lib.text(u"older"_s, at(13, 9));
    const vavi::VaviItem newer = rig.lib.text(u"newer"_s, at(13, 10));
    rig.make();
    QSignalSpy emptied(rig.list.get(), &LibraryListModel::emptyChanged);
    ASSERT_TRUE(choose(rig, rig.list->rowOf(older.id), u"Forget"_s));
    // Only newer is left once older is gone, so the selection has to land on it.
    EXPECT_EQ(rig.model->selectedID(), newer.id);
    EXPECT_FALSE(rig.list->isEmpty());
    ASSERT_TRUE(choose(rig, rig.list->rowOf(newer.id), u"Forget"_s));
    EXPECT_TRUE(rig.list->isEmpty());
    // One signal for two forgets: the first leaves a copy in the list, and only the second turns
    // it empty.
    EXPECT_EQ(emptied.count(), 1);
    // The group's header has to go with its last copy, or one row would remain.
    EXPECT_EQ(rig.list->rowCount(), 0);
}

TEST(LibraryListModel, AMenuOutlivesItsCopy)
{
    LibraryListRig rig;
    const vavi::VaviItem copy = rig.lib.text(u"https://example.com/x"_s, at(13, 9), VaviKind::link);
    const vavi::Pinboard board = rig.lib.engine().boards().add(u"Work"_s, u"red"_s, u"link"_s);
    rig.lib.engine().boards().addTo(copy, board.id);
    rig.make();
    rig.model->setSection(vavi::VaviLibrarySection::pinboard(board.id));
    const int row = rig.list->rowOf(copy.id);
    // The menu is built while the copy still exists and is not rebuilt after the forget, so its
    // entries refer to a copy that is gone.
    rig.list->menu(row);
    rig.lib.engine().edits().forget(copy.id);
    librarytest::LibraryRig::settle();
    // "Remove from" reads the copy again and finds nothing; the others act on the copy as built.
    const QList<LibraryMenuEntry> entries = rig.list->menuEntries();
    // Walks its own copy of the entries, since an action may change the list's. The positions stay
    // right because menu is not called again.
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (entries.at(i).command == LibraryMenuEntry::Command::removeFromBoard
            || entries.at(i).command == LibraryMenuEntry::Command::open
            || entries.at(i).command == LibraryMenuEntry::Command::forget)
            rig.list->choose(QString::number(i));
    }
    // "99" lies beyond the entries and "x.1" does not start with a number. Both must do nothing,
    // so the steps still hold a single open.
    rig.list->choose(u"99"_s);
    rig.list->choose(u"x.1"_s);
    EXPECT_EQ(rig.steps, QStringList{u"open https://example.com/x"_s});
    // Counted over the whole test, so the three choices do not ask for the browser's name again.
    EXPECT_EQ(rig.browserAsked, 1);
}

TEST(LibraryListModel, SortAndLayoutWriteOnlyNewValues)
{
    TwoGroups rig;
    QSignalSpy writes(&rig.lib.engine(), &vavi::VaviEngine::settingsChanged);
    // None of these four calls may write: sort 0 is already in force, 7 lies past the three sorts,
    // and neither layout name brings a new value.
    rig.list->chooseSort(0);
    rig.list->chooseLayout(u"list"_s);
    rig.list->chooseLayout(u"mosaic"_s);
    rig.list->chooseSort(7);
    EXPECT_EQ(writes.count(), 0);

    // Sorts are chosen by their position in sortTitles, so 1 is Most Pasted.
    rig.list->chooseSort(1);
    EXPECT_EQ(rig.list->sortTitles(), (QStringList{u"    Newest"_s, u"\u2713 Most Pasted"_s, u"    Name"_s}));
    QSignalSpy layout(rig.list.get(), &LibraryListModel::layoutChanged);
    rig.list->chooseLayout(u"grid"_s);
    EXPECT_EQ(rig.list->layoutName(), u"grid"_s);
    EXPECT_EQ(layout.count(), 1);
    // One write for the sort and one for the grid.
    EXPECT_EQ(writes.count(), 2);
}

TEST(LibraryListModel, TheEmptyFaceFollowsTheSearchAndReadsAsOnThisDesktop)
{
    TwoGroups rig;
    rig.model->setQuery(u" zzz "_s);
    EXPECT_TRUE(rig.list->isEmpty());
    EXPECT_EQ(rig.list->emptyTitle(), u"Nothing matches \u201C zzz \u201D"_s);
    // Spaces alone count as no search, so the face falls back to that of the section.
    rig.model->setQuery(u"  "_s);
    EXPECT_EQ(rig.list->emptySymbol(), u"tray"_s);
    rig.model->setSection(vavi::VaviLibrarySection::pinned());
    EXPECT_EQ(rig.list->emptyTitle(), u"No pins yet"_s);
    // LibraryListTexts words this message with the Command key sign U+2318; the list must hand it
    // out without that sign.
    EXPECT_FALSE(rig.list->emptyMessage().contains(u'\u2318'));
}

TEST(LibraryListModel, TheGridSurvivesARelaunch)
{
    // Both outlive the first rig: the shared pointer keeps its key store alive and the path leads
    // to its folder, so the second rig can open the same store.
    std::shared_ptr<platform::ScriptedKeyStore> keys;
    QString folder;
    {
        enginetest::Rig first(enginetest::WithStore::yes);
        ASSERT_TRUE(first.open());
        keys = first.keys;
        folder = first.folder;
        // make is not called on this rig; it only lends its actions, languages and file sizes to a
        // list over the first engine. Being declared before that list, it is destroyed after it.
        LibraryListRig shell;
        vavi::VaviLibraryViewModel model(*first.engine, first.clock, vavi::Calendar{}, QLocale::c());
        LibraryListModel list({.model = model, .actions = shell.actions, .languages = shell.languages,
                               .fileSizes = shell.sizes, .now = {}, .browserName = {}, .canShare = {}});
        list.chooseLayout(u"grid"_s);
        // Lets pending work finish while the first engine still lives, so the layout is stored
        // before the block ends.
        first.settle();
    }
    enginetest::Rig second(enginetest::WithStore::yes, enginetest::WithPins::no, keys, folder);
    ASSERT_TRUE(second.open());
    EXPECT_EQ(second.engine->settings().window.layout, vavi::VaviLibraryLayout::grid);
}

} // namespace
