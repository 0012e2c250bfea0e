/*
 * Checks which entries a copy's menu offers, in which order and under which titles. Each table row
 * describes a copy and its surroundings; the test turns the row into a menu state, builds the menu
 * and compares it, written out as one line of text, with the expected line. Two further tests look
 * at what that line can't show, namely which entry is destructive and which board an entry acts
 * on, and a last one covers the title of the paste entry by itself.
 */
#include "app/library/list/LibraryItemMenu.h"

#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

using app::LibraryMenuEntry;
using app::LibraryMenuState;
using vavi::Pinboard;
using vavi::VaviItem;
using vavi::VaviKind;
using namespace Qt::StringLiterals;

namespace {

// The ids are fixed and differ in their last digit, so a test can tell which of the two boards an
// entry points to.
const Pinboard work{.id = QUuid::fromString(u"{00000000-0000-4000-8000-00000000000A}"_s), .name = u"Work"_s};
// The name holds an ampersand and markup on purpose: the expected menus show it unchanged, neither
// escaped nor stripped.
const Pinboard home{.id = QUuid::fromString(u"{00000000-0000-4000-8000-00000000000B}"_s), .name = u"Home & <b>Garden</b>"_s};

// The menu written out: titles, "-" for a separator, a submenu's entries in braces.
QString written(const QList<LibraryMenuEntry> &entries)
{
    // Submenus are written by calling this function again, so a board menu with one entry reads
    // "Add to Pinboard{New Pinboard}". The entries are joined with " | " on each level.
    QStringList parts;
    for (const LibraryMenuEntry &entry : entries) {
        if (entry.command == LibraryMenuEntry::Command::separator)
            parts.append(u"-"_s);
        else if (entry.command == LibraryMenuEntry::Command::boards)
            parts.append(entry.title + u"{"_s + written(entry.entries) + u"}"_s);
        else
            parts.append(entry.title);
    }
    return parts.join(u" | "_s);
}

// One row of the table. The defaults describe the plain case of a trusted paste, sharing available
// and a named browser, so each row names only what differs from it.
struct MenuCase {
    // Names the case in test output, through PrintTo below.
    const char *name;
    VaviKind kind;
    QString text;
    bool sensitive = false;
    bool pinned = false;
    // Stands for the view showing the "Work" board, which is what brings in the entry for removing
    // the copy from it. It is separate from `twoBoards`: the sensitive row shows a board while its
    // list of boards is empty.
    bool boardShown = false;
    // Fills the board submenu with Work and Home, followed by a separator and New Pinboard.
    // Without it the submenu holds New Pinboard alone.
    bool twoBoards = false;
    // When false, the first entry reads "Copy to Paste" and names no target, although the test
    // always supplies one.
    bool trusted = true;
    bool canShare = true;
    // Left empty in one row, where the menu falls back to "Open in Browser".
    QString browser = u"Firefox"_s;
    QString expected;
};

// GoogleTest finds this overload by its name and prints a failing row as its short name instead of
// its raw bytes.
void PrintTo(const MenuCase &row, std::ostream *out)
{
    *out << row.name;
}

class LibraryItemMenuTest : public ::testing::TestWithParam<MenuCase> {};

TEST_P(LibraryItemMenuTest, ListsItsEntriesInOrder)
{
    const MenuCase &row = GetParam();
    const std::optional<vavi::VaviTargetApp> target = vavi::VaviTargetApp{.pid = 1, .bundleID = u"org.x"_s, .name = u"Editor"_s};
    // Only a copy of the file kind gets a path; the others have none. The paste title is made by
    // the real function from the row's trust and a target named Editor, so the first entry is
    // tested along with the rest.
    const LibraryMenuState state{
        .item = VaviItem::make({.id = QUuid::createUuid(), .kind = row.kind, .text = row.text,
                                .filePaths = row.kind == VaviKind::file ? std::optional(QStringList{u"/tmp/a"_s}) : std::nullopt,
                                .isSensitive = row.sensitive}),
        .pinned = row.pinned,
        .boards = row.twoBoards ? QList<Pinboard>{work, home} : QList<Pinboard>{},
        .shownBoard = row.boardShown ? std::optional(work) : std::nullopt,
        .pasteTitle = app::pasteButtonTitle(row.trusted, target),
        .browserName = row.browser,
        .canShare = row.canShare,
    };
    EXPECT_EQ(written(app::libraryItemMenu(state)), row.expected);
}

// The rows pin down what each kind adds. Text and links get Paste as Plain Text, while code,
// files, colours and images don't. A link gets its open entry for https and mailto, but not for an
// address with a space in it or for the javascript scheme. The image row has Save as File and the
// file row Show in Folder. The sensitive row and the colour row have no Quick Look. In the colour
// row, with sharing off as well, that whole group is gone, and just one separator stands before
// Forget.
INSTANTIATE_TEST_SUITE_P(
    Copies, LibraryItemMenuTest,
    ::testing::Values(
        MenuCase{.name = "text", .kind = VaviKind::text, .text = u"hello"_s,
                 .expected = u"Paste in Editor | Paste as Plain Text | Copy | - | Pin | Add to Pinboard{New Pinboard} "
                             u"| - | Quick Look | Share\u2026 | - | Forget"_s},
        MenuCase{.name = "pinned image on a shown board, untrusted", .kind = VaviKind::image, .pinned = true,
                 .boardShown = true, .twoBoards = true, .trusted = false,
                 .expected = u"Copy to Paste | Copy | - | Unpin | Add to Pinboard{Work | Home & <b>Garden</b> | - | "
                             u"New Pinboard} | Remove from \u201CWork\u201D | - | Quick Look | Save as File\u2026 | "
                             u"Share\u2026 | - | Forget"_s},
        MenuCase{.name = "link", .kind = VaviKind::link, .text = u"https://example.com/a"_s,
                 .expected = u"Paste in Editor | Paste as Plain Text | Copy | - | Pin | Add to Pinboard{New Pinboard} "
                             u"| - | Quick Look | Open in Firefox | Share\u2026 | - | Forget"_s},
        MenuCase{.name = "mail link, no browser named", .kind = VaviKind::link, .text = u"mailto:a@example.com"_s,
                 .browser = QString(),
                 .expected = u"Paste in Editor | Paste as Plain Text | Copy | - | Pin | Add to Pinboard{New Pinboard} "
                             u"| - | Quick Look | Open in Browser | Share\u2026 | - | Forget"_s},
        MenuCase{.name = "link that is no address", .kind = VaviKind::link, .text = u"http://exa mple.com"_s,
                 .expected = u"Paste in Editor | Paste as Plain Text | Copy | - | Pin | Add to Pinboard{New Pinboard} "
                             u"| - | Quick Look | Share\u2026 | - | Forget"_s},
        MenuCase{.name = "link of another scheme", .kind = VaviKind::link, .text = u"javascript:alert(1)"_s,
                 .expected = u"Paste in Editor | Paste as Plain Text | Copy | - | Pin | Add to Pinboard{New Pinboard} "
                             u"| - | Quick Look | Share\u2026 | - | Forget"_s},
        MenuCase{.name = "file", .kind = VaviKind::file, .canShare = false,
                 .expected = u"Paste in Editor | Copy | - | Pin | Add to Pinboard{New Pinboard} | - | Quick Look | "
                             u"Show in Folder | - | Forget"_s},
        MenuCase{.name = "colour without sharing", .kind = VaviKind::color, .text = u"#FF0000"_s, .canShare = false,
                 .expected = u"Paste in Editor | Copy | - | Pin | Add to Pinboard{New Pinboard} | - | Forget"_s},
        MenuCase{.name = "sensitive text on a board", .kind = VaviKind::text, .text = u"secret"_s, .sensitive = true,
                 .boardShown = true,
                 .expected = u"Paste in Editor | Paste as Plain Text | Copy | - | Pin | Add to Pinboard{New Pinboard} "
                             u"| Remove from \u201CWork\u201D | - | Share\u2026 | - | Forget"_s},
        MenuCase{.name = "code", .kind = VaviKind::code, .text = u"int x;"_s, .pinned = true, .twoBoards = true,
                 .expected = u"Paste in Editor | Copy | - | Unpin | Add to Pinboard{Work | Home & <b>Garden</b> | - | "
                             u"New Pinboard} | - | Quick Look | Share\u2026 | - | Forget"_s}),
    testenv::caseName);

// Checks the data behind the entries that the written-out line leaves aside: the destructive flag
// and the board ids.
TEST(LibraryItemMenu, ForgetIsTheOneDestructiveEntryAndBoardEntriesNameTheirBoard)
{
    const QList<LibraryMenuEntry> entries = app::libraryItemMenu(
        {.item = VaviItem::make({.id = QUuid::createUuid(), .kind = VaviKind::text, .text = u"a"_s}),
         .boards = {work, home}, .shownBoard = home, .pasteTitle = u"Paste"_s});
    // This loop covers the top level only; the entries inside the board submenu are not visited.
    for (const LibraryMenuEntry &entry : entries)
        EXPECT_EQ(entry.destructive, entry.command == LibraryMenuEntry::Command::forget) << qPrintable(entry.title);
    const auto boards = std::find_if(entries.cbegin(), entries.cend(),
                                     [](const LibraryMenuEntry &e) { return e.command == LibraryMenuEntry::Command::boards; });
    // The iterator is followed on the next line, so a menu without the submenu has to stop the
    // test here.
    ASSERT_NE(boards, entries.cend());
    // The boards keep the order they were given in, so index 0 is Work and index 1 is Home.
    EXPECT_EQ(boards->entries.at(1).board, home.id);
    const auto remove = std::find_if(entries.cbegin(), entries.cend(), [](const LibraryMenuEntry &e) {
        return e.command == LibraryMenuEntry::Command::removeFromBoard;
    });
    ASSERT_NE(remove, entries.cend());
    // The entry has to name the shown board. Home is the second one in the list, so an entry that
    // simply took the first would fail.
    EXPECT_EQ(remove->board, home.id);
}

// Trust is asked first: the same named target gives "Copy to Paste" without it and "Paste in
// Editor" with it. A target without a name and no target at all both give the bare "Paste".
TEST(LibraryItemMenu, PasteTitleFollowsTrustThenTheTargetsName)
{
    const vavi::VaviTargetApp named{.pid = 1, .bundleID = u"org.x"_s, .name = u"Editor"_s};
    const vavi::VaviTargetApp unnamed{.pid = 1, .bundleID = u"org.x"_s};
    EXPECT_EQ(app::pasteButtonTitle(false, named), u"Copy to Paste"_s);
    EXPECT_EQ(app::pasteButtonTitle(true, named), u"Paste in Editor"_s);
    EXPECT_EQ(app::pasteButtonTitle(true, unnamed), u"Paste"_s);
    EXPECT_EQ(app::pasteButtonTitle(true, std::nullopt), u"Paste"_s);
}

} // namespace
