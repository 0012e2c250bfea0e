/*
 * Tables the look of a result row: PanelRowLook::of turns a row's state into a trailing element, a
 * background and an accent flag, and each case compares all three. A plain test below covers the
 * choice of glyph and title font by the item's kind.
 */
#include "app/panel/list/PanelRowLook.h"

#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using app::PanelRowLook;
using Background = PanelRowLook::Background;
using Trailing = PanelRowLook::Trailing;

namespace {

// The state is written with designated initialisers, so a case names only what differs from the
// defaults.
struct LookCase {
    const char *name;
    PanelRowLook::State state;
    Trailing trailing;
    Background background;
    bool onAccent;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const LookCase &c, std::ostream *out)
{
    *out << c.name;
}

class PanelRowLookCases : public testing::TestWithParam<LookCase> {};

TEST_P(PanelRowLookCases, TrailingElementBackgroundAndAccent)
{
    const PanelRowLook look = PanelRowLook::of(GetParam().state);
    EXPECT_EQ(look.trailing, GetParam().trailing);
    EXPECT_EQ(look.background, GetParam().background);
    EXPECT_EQ(look.onAccent, GetParam().onAccent);
}

// The trailing element follows a precedence: a stack number beats the copy button, which needs
// both hovering and offersCopy, and the button beats the shortcut. A row with no number, as past
// the ninth, is left with none. Selection gives the accent background only while not stacking;
// "selectedWhileStacking" gets the control background and no accent.
INSTANTIATE_TEST_SUITE_P(
    Cases, PanelRowLookCases,
    testing::Values(
        LookCase{"plain", {.number = 3}, Trailing::shortcut, Background::none, false},
        LookCase{"selected", {.selected = true, .offersCopy = true, .number = 1}, Trailing::shortcut,
                 Background::accent, true},
        // Stacked and selected: the stack look wins, hovered or not.
        LookCase{"stackedAndSelected",
                 {.selected = true, .stacking = true, .stackNumber = 2, .hovered = true, .offersCopy = true,
                  .number = 1},
                 Trailing::stackNumber, Background::stacked, false},
        LookCase{"selectedWhileStacking", {.selected = true, .stacking = true, .offersCopy = true, .number = 4},
                 Trailing::shortcut, Background::control, false},
        LookCase{"hoveredPastTheNinth", {.hovered = true, .offersCopy = true}, Trailing::copyButton,
                 Background::none, false},
        LookCase{"hoveredWithButton", {.hovered = true, .offersCopy = true, .number = 2}, Trailing::copyButton,
                 Background::none, false},
        LookCase{"hoveredWithoutCopy", {.hovered = true, .number = 2}, Trailing::shortcut, Background::none,
                 false},
        LookCase{"pastTheNinth", {.offersCopy = true}, Trailing::none, Background::none, false}), testenv::caseName);

TEST(PanelRowLook, GlyphAndTitleFontFollowTheKind)
{
    vavi::VaviItem link;
    link.kind = vavi::VaviKind::link;
    vavi::VaviItem text;
    // A link without an app has no glyph, while other text keeps its place for one.
    EXPECT_FALSE(PanelRowLook::showsGlyph(link, true));
    EXPECT_TRUE(PanelRowLook::showsGlyph(text, true)); // the glyph itself draws nothing without an app
    link.appID = u"org.mozilla.firefox"_s;
    EXPECT_TRUE(PanelRowLook::showsGlyph(link, true));
    // The second argument switches glyphs off altogether: the same link showed one with true.
    EXPECT_FALSE(PanelRowLook::showsGlyph(link, false));

    vavi::VaviItem colour;
    colour.kind = vavi::VaviKind::color;
    vavi::VaviItem code;
    code.kind = vavi::VaviKind::code;
    EXPECT_EQ(PanelRowLook::titleFont(colour), PanelRowLook::TitleFont::colour);
    EXPECT_EQ(PanelRowLook::titleFont(code), PanelRowLook::TitleFont::code);
    // A link has no font of its own and falls back to the title font.
    EXPECT_EQ(PanelRowLook::titleFont(link), PanelRowLook::TitleFont::title);
}

} // namespace
