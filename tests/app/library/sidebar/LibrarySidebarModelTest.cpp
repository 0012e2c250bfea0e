/*
 * Checks the rows the library's sidebar lists and what choosing, renaming, editing, deleting and
 * dropping on them does. The sidebar model reads sections and counts from the view model and
 * shares the UI state, which says which board is being renamed or edited. Rows are found by key
 * and not by number, because apps and boards shift the rows below them. Actions go in through the
 * sidebar, and their effects are checked in the view model, the UI state and the engine.
 */
#include "app/library/sidebar/LibrarySidebarModel.h"

#include "app/library/state/LibraryUIState.h"
#include "core/analysis/search/VaviFilter.h"
#include "core/capture/engine/PinsAndBoards.h"
#include "core/capture/engine/VaviEngine.h"
#include "core/models/library/VaviLibraryViewModel.h"
#include "tests/core/models/LibraryRig.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>

using app::LibrarySidebarModel;
using librarytest::at;
using namespace Qt::StringLiterals;

namespace {

// The sidebar over a real view model, with copies from `apps` applications.
struct SidebarRig {
    // Each copy comes from an application of its own, so the number of copies is the number of
    // apps. They are added before the view model is made, which therefore starts out knowing them.
    explicit SidebarRig(int apps = 0, QLocale locale = QLocale(QLocale::English, QLocale::UnitedStates))
    {
        for (int i = 0; i < apps; ++i)
            lib.text(u"from %1"_s.arg(i), at(13, 9, i), vavi::VaviKind::text, u"org.app%1"_s.arg(i),
                     u"App %1"_s.arg(i));
        model = lib.viewModel(std::move(locale));
        sidebar = std::make_unique<LibrarySidebarModel>(*model, ui);
    }

    QVariant role(int row, int role) const { return sidebar->data(sidebar->index(row), role); }
    // Gives -1 when no row has the key, which the tests use to check that a row is absent.
    int rowOfKey(const QString &key) const
    {
        for (int row = 0; row < sidebar->rowCount(); ++row) {
            if (role(row, LibrarySidebarModel::keyRole).toString() == key)
                return row;
        }
        return -1;
    }
    // The rows as "title" with "# " before headers and " [n]" after a trailing count.
    QStringList written(const QString &fromKey = {}) const
    {
        QStringList rows;
        // Without a key the rows are written from the top. With one, writing starts at the row
        // that has it and goes on to the end.
        bool on = fromKey.isEmpty();
        for (int row = 0; row < sidebar->rowCount(); ++row) {
            on = on || role(row, LibrarySidebarModel::keyRole).toString() == fromKey;
            if (!on)
                continue;
            const bool header = role(row, LibrarySidebarModel::kindRole).toString() == u"header"_s;
            const QString trailing = role(row, LibrarySidebarModel::trailingRole).toString();
            rows.append((header ? u"# "_s : QString()) + role(row, LibrarySidebarModel::titleRole).toString()
                        + (trailing.isEmpty() ? QString() : u" ["_s + trailing + u"]"_s));
        }
        return rows;
    }
    // The id in small letters and without braces, as it stands in a board row's key after
    // "board.".
    QString boardText(const vavi::Pinboard &board) const { return board.id.toString(QUuid::WithoutBraces); }

    // The sidebar refers to the model and the UI state, so it is declared last and destroyed
    // first.
    librarytest::LibraryRig lib;
    app::LibraryUIState ui;
    std::unique_ptr<vavi::VaviLibraryViewModel> model;
    std::unique_ptr<LibrarySidebarModel> sidebar;
};

TEST(LibrarySidebarModel, ListsTheLibraryTheKindsAndTheBoards)
{
    SidebarRig rig;
    rig.lib.text(u"https://example.com"_s, at(13, 9), vavi::VaviKind::link);
    // The link was added after the rig had made its model, so the model has to be refreshed to
    // count it.
    rig.model->refresh(vavi::VaviLibraryViewModel::KeepSelection::yes);
    QAbstractItemModelTester tester(rig.sidebar.get(), QAbstractItemModelTester::FailureReportingMode::Warning);
    // The one link counts under All Copies, Today and Links. Sections without copies stay listed
    // with a 0, whereas the Apps header is left out altogether.
    EXPECT_EQ(rig.written(), (QStringList{u"# Library"_s, u"All Copies [1]"_s, u"Today [1]"_s, u"Pinned [0]"_s,
                                          u"# Types"_s, u"Text [0]"_s, u"Links [1]"_s, u"Images [0]"_s,
                                          u"Files [0]"_s, u"Colours [0]"_s, u"Code [0]"_s, u"# Pinboards"_s,
                                          u"New Pinboard"_s}));
    EXPECT_TRUE(rig.role(0, LibrarySidebarModel::firstRole).toBool());
    EXPECT_FALSE(rig.role(rig.rowOfKey(u"header.Types"_s), LibrarySidebarModel::firstRole).toBool());
    EXPECT_TRUE(rig.role(rig.rowOfKey(u"newBoard"_s), LibrarySidebarModel::mutedRole).toBool());

    rig.sidebar->choose(rig.rowOfKey(u"kind.links"_s));
    EXPECT_EQ(rig.model->section(), vavi::VaviLibrarySection::kind(vavi::VaviFilter::links));
    // Goes through all the rows, so a second selected row would fail as much as a missing one.
    for (int row = 0; row < rig.sidebar->rowCount(); ++row)
        EXPECT_EQ(rig.role(row, LibrarySidebarModel::selectedRole).toBool(), row == rig.rowOfKey(u"kind.links"_s));
}

// One run of the apps test: how many apps there are, how often the toggle row is chosen, and what
// should then be listed.
struct AppsCase {
    const char *name;
    int apps;
    int clicks;
    int listed;
    QString toggle; // empty: no toggle row
};

// GoogleTest finds this by the argument's type and prints the case's name in place of its raw
// bytes. It has to stay in the namespace of the type.
void PrintTo(const AppsCase &row, std::ostream *out)
{
    *out << row.name;
}

class LibrarySidebarAppsTest : public ::testing::TestWithParam<AppsCase> {};

// Seven apps show six rows and "Show All 7". One click lists all seven under "Show Fewer", and a
// second click goes back to six.
TEST_P(LibrarySidebarAppsTest, ListsSixAppsAndTogglesTheRest)
{
    const AppsCase &c = GetParam();
    SidebarRig rig(c.apps);
    // Looked up anew for every click, because opening the list moves the toggle row down.
    for (int i = 0; i < c.clicks; ++i)
        rig.sidebar->choose(rig.rowOfKey(u"toggle"_s));
    int listed = 0;
    for (int row = 0; row < rig.sidebar->rowCount(); ++row)
        listed += rig.role(row, LibrarySidebarModel::kindRole).toString() == u"app"_s ? 1 : 0;
    EXPECT_EQ(listed, c.listed);
    EXPECT_EQ(rig.rowOfKey(u"header.Apps"_s) >= 0, c.apps > 0);
    const int toggle = rig.rowOfKey(u"toggle"_s);
    // A missing toggle row reads as an empty title, which is how the cases without one write it.
    EXPECT_EQ(toggle >= 0 ? rig.role(toggle, LibrarySidebarModel::titleRole).toString() : QString(), c.toggle);
    if (toggle >= 0) {
        // An odd number of clicks leaves the list open, with the arrow pointing up.
        EXPECT_EQ(rig.role(toggle, LibrarySidebarModel::symbolRole).toString(),
                  c.clicks % 2 ? u"chevron.up"_s : u"chevron.down"_s);
    }
}

// Six and seven lie on either side of the limit: six apps fit without a toggle, and the seventh
// brings it in.
INSTANTIATE_TEST_SUITE_P(Counts, LibrarySidebarAppsTest,
                         ::testing::Values(AppsCase{"none", 0, 0, 0, QString()}, AppsCase{"six", 6, 0, 6, QString()},
                                           AppsCase{"seven", 7, 0, 6, u"Show All 7"_s},
                                           AppsCase{"seven opened", 7, 1, 7, u"Show Fewer"_s},
                                           AppsCase{"seven closed again", 7, 2, 6, u"Show All 7"_s},
                                           AppsCase{"twelve", 12, 0, 6, u"Show All 12"_s}),
                         testenv::caseName);

// Choosing the row twice makes two boards. The newer one is shown and takes over the renaming, so
// the row above it is no longer being renamed.
TEST(LibrarySidebarModel, NewPinboardMakesABoardToNameInPlace)
{
    SidebarRig rig;
    rig.sidebar->choose(rig.rowOfKey(u"newBoard"_s));
    rig.sidebar->choose(rig.rowOfKey(u"newBoard"_s));
    const QList<vavi::Pinboard> boards = rig.lib.engine().pinboards();
    ASSERT_EQ(boards.size(), 2);
    EXPECT_EQ(rig.ui.renamingBoard(), boards.at(1).id);
    EXPECT_EQ(rig.model->section(), vavi::VaviLibrarySection::pinboard(boards.at(1).id));
    const int second = rig.rowOfKey(u"board."_s + rig.boardText(boards.at(1)));
    EXPECT_TRUE(rig.role(second, LibrarySidebarModel::renamingRole).toBool());
    EXPECT_TRUE(rig.role(second, LibrarySidebarModel::selectedRole).toBool());
    EXPECT_FALSE(rig.role(second - 1, LibrarySidebarModel::renamingRole).toBool());
}

// What is typed into the name field of a board called "Old", and the name the board should have
// afterwards.
struct RenameCase {
    const char *name;
    QString typed;
    QString expected;
};

void PrintTo(const RenameCase &row, std::ostream *out)
{
    *out << row.name;
}

class LibrarySidebarRenameTest : public ::testing::TestWithParam<RenameCase> {};

TEST_P(LibrarySidebarRenameTest, CommitsOnceWithTheNameTrimmed)
{
    SidebarRig rig;
    const vavi::Pinboard board = rig.model->pinboards().newPinboard(u"Old"_s);
    rig.sidebar->rename(rig.boardText(board));
    // Return, then the focus loss that follows: one rename.
    rig.sidebar->commitRename(rig.boardText(board), GetParam().typed);
    // The first commit has ended the renaming, so this one finds no rename under way and its text
    // is dropped.
    rig.sidebar->commitRename(rig.boardText(board), u"late"_s);
    EXPECT_EQ(rig.lib.engine().pinboards().constFirst().name, GetParam().expected);
    EXPECT_EQ(rig.ui.renamingBoard(), std::nullopt);
}

// Two spaces trim down to nothing, so "Old" stays. "  Work  " loses its outer spaces, and markup
// is kept letter by letter.
INSTANTIATE_TEST_SUITE_P(Names, LibrarySidebarRenameTest,
                         ::testing::Values(RenameCase{"blank keeps", u"  "_s, u"Old"_s},
                                           RenameCase{"trimmed", u"  Work  "_s, u"Work"_s},
                                           RenameCase{"markup is a name", u"<b>x</b>"_s, u"<b>x</b>"_s}),
                         testenv::caseName);

TEST(LibrarySidebarModel, RenamingAnotherBoardEndsTheFirstUnrenamedAndDeletingTheShownBoardShowsAll)
{
    SidebarRig rig;
    const vavi::Pinboard a = rig.model->pinboards().newPinboard(u"A"_s);
    const vavi::Pinboard b = rig.model->pinboards().newPinboard(u"B"_s);
    rig.sidebar->rename(rig.boardText(a));
    rig.sidebar->rename(rig.boardText(b));
    // Only the board being renamed accepts a commit. By now that is B, so the text for A is
    // dropped and the renaming of B goes on.
    rig.sidebar->commitRename(rig.boardText(a), u"typed in A"_s);
    EXPECT_EQ(rig.lib.engine().pinboards().at(0).name, u"A"_s);
    EXPECT_EQ(rig.ui.renamingBoard(), b.id);
    rig.sidebar->cancelRename(rig.boardText(b));
    EXPECT_EQ(rig.ui.renamingBoard(), std::nullopt);

    // Editing a board also shows it, which is why deleting it next has to move the section back to
    // all copies.
    rig.sidebar->edit(rig.boardText(a));
    EXPECT_EQ(rig.ui.editingBoard(), a.id);
    EXPECT_EQ(rig.model->section(), vavi::VaviLibrarySection::pinboard(a.id));
    rig.sidebar->remove(rig.boardText(a));
    EXPECT_EQ(rig.model->section(), vavi::VaviLibrarySection::all());
    EXPECT_EQ(rig.lib.engine().pinboards().size(), 1);
    rig.sidebar->remove(u"not an id"_s);
    // Well formed, but the id of no board, so no renaming may start.
    rig.sidebar->rename(u"{00000000-0000-0000-0000-000000000000}"_s);
    EXPECT_EQ(rig.ui.renamingBoard(), std::nullopt);
}

TEST(LibrarySidebarModel, ADroppedCopyMovesFromTheBoardShownOrIsAdded)
{
    librarytest::LibraryRig lib;
    const vavi::VaviItem copy = lib.text(u"dropped"_s, at(13, 9, 0));
    app::LibraryUIState ui;
    const std::unique_ptr<vavi::VaviLibraryViewModel> model = lib.viewModel();
    app::LibrarySidebarModel sidebar(*model, ui);
    const vavi::Pinboard a = model->pinboards().newPinboard(u"A"_s);
    const vavi::Pinboard b = model->pinboards().newPinboard(u"B"_s);
    // Ids are passed in capitals here, and one drop below uses small letters: the sidebar has to
    // take them as ids and not compare them as text.
    const auto text = [](const QUuid &id) { return id.toString(QUuid::WithoutBraces).toUpper(); };
    // Counts in the engine, so it shows what was really stored and not what the sidebar displays.
    const auto on = [&lib](const vavi::Pinboard &board) { return lib.engine().boards().itemsIn(board.id).size(); };

    // The copy is on no board yet, so there is nothing to move it from and it is simply added.
    sidebar.dropCopy(text(copy.id), text(a.id));
    EXPECT_EQ(on(a), 1);
    // Showing A is what turns the next drop into a move: A goes from 1 to 0 and B from 0 to 1.
    model->setSection(vavi::VaviLibrarySection::pinboard(a.id));
    sidebar.dropCopy(text(copy.id).toLower(), text(b.id));
    EXPECT_EQ(on(a), 0) << "moved from the board shown";
    EXPECT_EQ(on(b), 1);

    // Forgotten copies and ids that are no ids change nothing.
    sidebar.dropCopy(text(QUuid::createUuid()), text(a.id));
    sidebar.dropCopy(u"not an id"_s, text(a.id));
    sidebar.dropCopy(text(copy.id), u"not a board"_s);
    EXPECT_EQ(on(a), 0);
    EXPECT_EQ(on(b), 1);
}

} // namespace
