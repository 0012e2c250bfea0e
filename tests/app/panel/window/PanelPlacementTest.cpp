/*
 * Pins down where the card goes for a given set of screens, pointer, size and position setting,
 * and how its corner becomes a window frame and a stored value. The inputs are plain rectangles
 * and points, so no window is shown. Card sizes come from GlassStyle while most expected corners
 * are written for a regular card of 760 × 524, so changing those metrics means working the table
 * out again.
 */
#include "app/panel/window/PanelPlacement.h"
#include "app/common/style/GlassStyle.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;
using app::PanelPlacement;
using vavi::VaviPanelPosition;
using vavi::VaviPanelSize;

namespace {

// Two screens side by side; the left one has a 30-pixel bar at its top, so its work area
// starts lower than its frame.
const PanelPlacement::Screen left{{0, 0, 1920, 1080}, {0, 30, 1920, 1050}};
// This screen has no bar, and its coordinates carry on from the left one's: its middle is at x
// 1920 + 640 = 2560.
const PanelPlacement::Screen right{{1920, 0, 1280, 1024}, {1920, 0, 1280, 1024}};

// The size of the cards alone; the shadow margins are left out because place works on the card and
// windowFrame adds them afterwards.
QSizeF card(VaviPanelSize size)
{
    const app::GlassStyle::Metrics metrics = app::GlassStyle::metrics(size, true);
    return {metrics.width, metrics.panelHeight()};
}

struct Case {
    const char *name;
    QList<PanelPlacement::Screen> screens;
    // An index into `screens`, used when the pointer is on none of them: with 1, the card is
    // centred on the second screen, at x 1920 + 640 - 380 = 2180.
    std::optional<qsizetype> primary;
    QPointF mouse;
    VaviPanelSize size;
    VaviPanelPosition position;
    // The corner of the card, not of the window, in the same coordinates as the screens. It counts
    // only when it lies in a work area: (100, 0) is on the left screen's frame but above its work
    // area, which starts at 30.
    std::optional<QPointF> stored;
    // None when no screen can be chosen. A card too large for its screen still gets a corner.
    std::optional<QPointF> expected;
};

TEST(PanelPlacement, Table)
{
    const QSizeF regular = card(VaviPanelSize::regular); // 760 × 524
    const double tall = 1000;
    // Centring puts 42% of the free height above the card: 1000 - 524 leaves 476, of which 199.92
    // goes above, so the card's top is at 249.92.
    const PanelPlacement::Screen thousand{{0, 0, 1600, 1100}, {0, 50, 1600, tall}};
    // Too short for the card to keep 8 pixels from both edges: the bottom edge would ask for 20 +
    // 500 - 524 - 8 = -12 and the top edge for 20 + 8 = 28. The top wins, so the upper part of the
    // card stays in view.
    const PanelPlacement::Screen short500{{0, 0, 1600, 540}, {0, 20, 1600, 500}};
    // Near the pointer, the card is centred on it and starts 12 below, then is pulled 8 inside the
    // work area. At (1910, 400) the left edge would be 1910 - 380 = 1530, and is pulled back to
    // 1920 - 760 - 8 = 1152.
    const Case cases[] = {
        {"centre on a 1000-high work area, regular size", {thousand}, 0, {10, 10}, VaviPanelSize::regular,
         VaviPanelPosition::centre, std::nullopt, QPointF(800 - regular.width() / 2, 50 + 199.92)},
        {"centre keeps at least 24 below the top when there is no room", {short500}, 0, {10, 10},
         VaviPanelSize::regular, VaviPanelPosition::centre, std::nullopt, QPointF(420, 28)},
        {"large on a 500-high work area: the top edge wins", {short500}, 0, {10, 10}, VaviPanelSize::large,
         VaviPanelPosition::centre, std::nullopt, QPointF(310, 28)},
        {"near the pointer: centred on it, 12 below", {left, right}, 0, {1000, 400}, VaviPanelSize::regular,
         VaviPanelPosition::nearPointer, std::nullopt, QPointF(620, 412)},
        {"pointer above the work area: top clamped 8 into it", {left, right}, 0, {1000, 5},
         VaviPanelSize::regular, VaviPanelPosition::nearPointer, std::nullopt, QPointF(620, 38)},
        {"pointer at the right edge: card pulled in", {left, right}, 0, {1910, 400}, VaviPanelSize::regular,
         VaviPanelPosition::nearPointer, std::nullopt, QPointF(1920 - 760 - 8, 412)},
        {"pointer at the bottom: card lifted to fit", {left, right}, 0, {1000, 1070}, VaviPanelSize::regular,
         VaviPanelPosition::nearPointer, std::nullopt, QPointF(620, 1080 - 524 - 8)},
        {"the pointer on the second screen centres there", {left, right}, 0, {2500, 500}, VaviPanelSize::regular,
         VaviPanelPosition::centre, std::nullopt, QPointF(1920 + 640 - 380, 0 + 0.42 * (1024 - 524))},
        {"stored corner on a screen is used", {left, right}, 0, {10, 500}, VaviPanelSize::regular,
         VaviPanelPosition::whereItWas, QPointF(2000, 100), QPointF(2000, 100)},
        {"stored corner is clamped on the screen it lies on", {left, right}, 0, {10, 500}, VaviPanelSize::regular,
         VaviPanelPosition::whereItWas, QPointF(3000, 900), QPointF(3200 - 760 - 8, 1024 - 524 - 8)},
        {"stored corner on a gone screen centres under the pointer", {left}, 0, {10, 500}, VaviPanelSize::regular,
         VaviPanelPosition::whereItWas, QPointF(2000, 100), QPointF(960 - 380, 30 + 0.42 * (1050 - 524))},
        {"stored corner in the bar above the work area does not count", {left}, 0, {10, 500},
         VaviPanelSize::regular, VaviPanelPosition::whereItWas, QPointF(100, 0),
         QPointF(960 - 380, 30 + 0.42 * (1050 - 524))},
        {"no stored corner centres", {left}, 0, {10, 500}, VaviPanelSize::regular, VaviPanelPosition::whereItWas,
         std::nullopt, QPointF(960 - 380, 30 + 0.42 * (1050 - 524))},
        {"pointer on no screen: the primary screen", {left, right}, 1, {-500, -500}, VaviPanelSize::regular,
         VaviPanelPosition::centre, std::nullopt, QPointF(1920 + 640 - 380, 0.42 * (1024 - 524))},
        {"pointer on no screen and no primary: nothing", {left}, std::nullopt, {-500, -500}, VaviPanelSize::regular,
         VaviPanelPosition::centre, std::nullopt, std::nullopt},
        {"no screens at all: nothing", {}, std::nullopt, {0, 0}, VaviPanelSize::regular, VaviPanelPosition::centre,
         std::nullopt, std::nullopt},
        {"a screen narrower than the card: the left edge wins", {short500}, 0, {10, 10}, VaviPanelSize::large,
         VaviPanelPosition::nearPointer, std::nullopt, QPointF(8, 28)},
    };
    for (const Case &c : cases) {
        const std::optional<QPointF> placed = PanelPlacement::place({.screens = c.screens,
                                                                     .primary = c.primary,
                                                                     .mouse = c.mouse,
                                                                     .card = card(c.size),
                                                                     .position = c.position,
                                                                     .stored = c.stored});
        // This has to stop the test, as the lines below read both optionals; two empty ones agree
        // and leave nothing more to compare.
        ASSERT_EQ(placed.has_value(), c.expected.has_value()) << c.name;
        if (!placed)
            continue;
        // Shares such as 0.42 of the free height are not exact in binary, so the corners are
        // compared within a tolerance.
        EXPECT_NEAR(placed->x(), c.expected->x(), 1e-9) << c.name;
        EXPECT_NEAR(placed->y(), c.expected->y(), 1e-9) << c.name;
    }
}

// The margins are 72 left and right, 30 above and 104 below: 72 + 760 + 72 = 904 and 30 + 524 +
// 104 = 658. cardTopLeft has to undo windowFrame, so a change to the left or top margin must reach
// both.
TEST(PanelPlacement, WindowFrameHasTheShadowMargins)
{
    const QRectF frame = PanelPlacement::windowFrame({100, 200}, {760, 524});
    EXPECT_EQ(frame, QRectF(28, 170, 904, 658));
    EXPECT_EQ(PanelPlacement::cardTopLeft(frame), QPointF(100, 200));
}

// One unusable half discards the whole corner. QString reads "nan" as a valid double, so a
// successful conversion alone does not show that a number is finite; 1e400 is beyond the largest
// double, about 1.8e308.
TEST(PanelPlacement, StoredCornerReadsOnlyTwoFiniteNumbers)
{
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char *name;
        QVariant value;
        std::optional<QPointF> expected;
    } cases[] = {
        {"two texts", QStringList{u"12.5"_s, u"-40"_s}, QPointF(12.5, -40)},
        {"two numbers", QVariantList{12.5, 300}, QPointF(12.5, 300)},
        {"texts with spaces around", QStringList{u" 1"_s, u"2 "_s}, QPointF(1, 2)},
        {"three numbers", QStringList{u"1"_s, u"2"_s, u"3"_s}, std::nullopt},
        {"one number", QStringList{u"1"_s}, std::nullopt},
        {"a word", QStringList{u"abc"_s, u"2"_s}, std::nullopt},
        {"a number followed by a word", QStringList{u"1px"_s, u"2"_s}, std::nullopt},
        {"not a number", QStringList{u"nan"_s, u"2"_s}, std::nullopt},
        {"too large to be finite", QStringList{u"1e400"_s, u"2"_s}, std::nullopt},
        {"infinity", QVariantList{inf, 2.0}, std::nullopt},
        {"a plain text", u"abc"_s, std::nullopt},
        {"nothing stored", QVariant(), std::nullopt},
        {"a nested list", QVariantList{QVariantList{1, 2}, 3}, std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PanelPlacement::parseStored(c.value), c.expected) << c.name;
}

TEST(PanelPlacement, StoredValueReadsBackExactly)
{
    // Has more digits than QString::number writes by default: at six significant digits it would
    // come back as 1234.57. The negative half stands for a corner above the origin.
    const QPointF corner(1234.5678901234567, -0.1);
    EXPECT_EQ(PanelPlacement::parseStored(PanelPlacement::storedValue(corner)), corner);
}

} // namespace
