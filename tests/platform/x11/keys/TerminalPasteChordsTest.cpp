/*
 * Checks which paste chord is chosen for a window from the two halves of its WM_CLASS. Each row of
 * the table becomes a test of its own: the parameter carries both halves and the expected keys,
 * and the single test body passes the halves to keysFor and compares the answer. No window or X
 * server is involved, since the choice depends on the two strings alone. The rows fall into three
 * groups: terminals under their usual names, terminals known by one half or in other letter case,
 * and windows that must get plain Ctrl+V.
 */
#include "platform/x11/keys/TerminalPasteChords.h"

#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::StringLiterals;
using platform::PasteKeys;

namespace {

// One row of the table. The name keeps to letters and digits, because GoogleTest accepts only
// letters, digits and underscores in the name of a parameterised test, and no two rows may share
// one.
struct WindowClassCase {
    const char *name;
    // std::nullopt stands for a half that the window does not set, which is not the same input as
    // an empty string; the table has rows for both, and both must end at Ctrl+V.
    std::optional<QString> instanceName;
    std::optional<QString> className;
    PasteKeys expected;
};

class TerminalPasteChordsTable : public testing::TestWithParam<WindowClassCase> {};

TEST_P(TerminalPasteChordsTable, PicksTheKeysTheWindowPastesWith)
{
    const WindowClassCase &c = GetParam();
    // In the renamedInstance row the instance "scratchpad" names no terminal, so the class "URxvt"
    // has to decide and the answer is shiftInsert.
    const PasteKeys keys = platform::TerminalPasteChords::keysFor(c.instanceName, c.className);
    // Compared by enumerator name, so that a failure prints the two names instead of bare numbers.
    EXPECT_EQ(kit::enumName(keys).toStdString(), kit::enumName(c.expected).toStdString());
}

// The two halves of WM_CLASS as each program sets them when started plainly.
INSTANTIATE_TEST_SUITE_P(
    WindowClasses, TerminalPasteChordsTable,
    testing::Values(
        WindowClassCase{"xterm", u"xterm"_s, u"XTerm"_s, PasteKeys::shiftInsert},
        WindowClassCase{"uxterm", u"uxterm"_s, u"UXTerm"_s, PasteKeys::shiftInsert},
        WindowClassCase{"urxvt", u"urxvt"_s, u"URxvt"_s, PasteKeys::shiftInsert},
        WindowClassCase{"rxvtUnicode", u"rxvt-unicode"_s, u"Rxvt-unicode"_s, PasteKeys::shiftInsert},
        WindowClassCase{"st", u"st-256color"_s, u"St"_s, PasteKeys::shiftInsert},
        WindowClassCase{"gnomeTerminal", u"gnome-terminal-server"_s, u"Gnome-terminal"_s, PasteKeys::controlShiftV},
        WindowClassCase{"tilix", u"tilix"_s, u"Tilix"_s, PasteKeys::controlShiftV},
        WindowClassCase{"terminator", u"terminator"_s, u"Terminator"_s, PasteKeys::controlShiftV},
        WindowClassCase{"xfce4Terminal", u"xfce4-terminal"_s, u"Xfce4-terminal"_s, PasteKeys::controlShiftV},
        WindowClassCase{"mateTerminal", u"mate-terminal"_s, u"Mate-terminal"_s, PasteKeys::controlShiftV},
        WindowClassCase{"guake", u"guake"_s, u"Guake"_s, PasteKeys::controlShiftV},
        WindowClassCase{"tilda", u"tilda"_s, u"Tilda"_s, PasteKeys::controlShiftV},
        WindowClassCase{"sakura", u"sakura"_s, u"Sakura"_s, PasteKeys::controlShiftV},
        WindowClassCase{"lxterminal", u"lxterminal"_s, u"Lxterminal"_s, PasteKeys::controlShiftV},
        WindowClassCase{"konsole", u"konsole"_s, u"konsole"_s, PasteKeys::controlShiftV},
        WindowClassCase{"kitty", u"kitty"_s, u"kitty"_s, PasteKeys::controlShiftV},
        WindowClassCase{"alacritty", u"Alacritty"_s, u"Alacritty"_s, PasteKeys::controlShiftV},
        WindowClassCase{"wezterm", u"org.wezfurlong.wezterm"_s, u"org.wezfurlong.wezterm"_s, PasteKeys::controlShiftV},
        WindowClassCase{"foot", u"foot"_s, u"foot"_s, PasteKeys::controlShiftV},
        // A terminal started under a name of the user's choice is still known by its class, and
        // a client that sets only one half by that half.
        WindowClassCase{"renamedInstance", u"scratchpad"_s, u"URxvt"_s, PasteKeys::shiftInsert},
        WindowClassCase{"instanceOnly", u"kitty"_s, std::nullopt, PasteKeys::controlShiftV},
        WindowClassCase{"shoutedClass", u"XTERM"_s, u"XTERM"_s, PasteKeys::shiftInsert},
        // Everything else pastes with Ctrl+V, down to names that only begin like a terminal's.
        WindowClassCase{"firefox", u"Navigator"_s, u"firefox"_s, PasteKeys::controlV},
        WindowClassCase{"steam", u"steam"_s, u"Steam"_s, PasteKeys::controlV},
        WindowClassCase{"xtermLookalike", u"xterminal"_s, u"Xterminal"_s, PasteKeys::controlV},
        WindowClassCase{"emptyHalves", u""_s, u""_s, PasteKeys::controlV},
        WindowClassCase{"noClass", std::nullopt, std::nullopt, PasteKeys::controlV}),
    testenv::caseName);

} // namespace
