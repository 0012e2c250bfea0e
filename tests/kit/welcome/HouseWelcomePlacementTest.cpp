#include "kit/welcome/HouseWelcomePlacement.h"

#include <gtest/gtest.h>

#include <limits>

namespace placement = kit::HouseWelcomePlacement;

namespace {

// The fallback frame: 1470 × 843 from y 37, so its bottom is at 880.
const QRectF laptop = placement::fallbackVisibleFrame;

TEST(HouseWelcomePlacementTest, AvailableAndFitted)
{
    EXPECT_EQ(placement::available(QRectF(0, 25, 1440, 875)), QSizeF(1392, 827));
    EXPECT_EQ(placement::available(std::nullopt), QSizeF(1422, 795));
    EXPECT_EQ(placement::fitted({432, 900}, laptop), QSizeF(432, 795));
    EXPECT_EQ(placement::fitted({2000, 300}, laptop), QSizeF(1422, 300));
    // Frames under 48 points leave no room in that dimension.
    EXPECT_EQ(placement::available(QRectF(0, 0, 40, 47)), QSizeF(0, 0));
}

TEST(HouseWelcomePlacementTest, CentredSitsAboveTheMiddle)
{
    // A 1440 × 900 screen whose visible frame ends 25 points above its bottom.
    const QRectF frame = placement::centred({432, 560}, QRectF(0, 0, 1440, 875));
    EXPECT_EQ(frame, QRectF(504, 122.5, 432, 560)); // midY 437.5 − 35 − 280
}

TEST(HouseWelcomePlacementTest, ClampRules)
{
    const struct {
        const char *name;
        QRectF frame;
        QRectF expected;
    } cases[] = {
        // Its top 5 points under the visible top: moved down to 12, by 7.
        {"top too high", QRectF(500, 42, 432, 560), QRectF(500, 49, 432, 560)},
        // Its bottom 4 points above the visible bottom: moved up by 8, its top too.
        {"bottom too low", QRectF(500, 300, 432, 576), QRectF(500, 292, 432, 576)},
        // Its left edge 3 points inside: moved right to 12, size unchanged.
        {"left too far", QRectF(3, 200, 432, 560), QRectF(12, 200, 432, 560)},
        {"right too far", QRectF(1100, 200, 432, 560), QRectF(1470 - 12 - 432, 200, 432, 560)},
        {"inside", QRectF(300, 200, 432, 560), QRectF(300, 200, 432, 560)},
        // Too tall: fitted to 795, its top kept inside, its bottom then 36 above the visible bottom.
        {"too tall", QRectF(300, 60, 432, 900), QRectF(300, 60, 432, 795)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(placement::clamped(c.frame, laptop), c.expected) << c.name;
}

TEST(HouseWelcomePlacementTest, ResizedKeepsCentreAndTop)
{
    const QRectF current(500, 200, 432, 560);
    EXPECT_EQ(placement::resized(current, {600, 520}, laptop), QRectF(416, 200, 600, 520));
    // The top 5 points under the visible top comes out 12 under it.
    EXPECT_EQ(placement::resized(QRectF(500, 42, 432, 560), {432, 600}, laptop), QRectF(500, 49, 432, 600));
}

TEST(HouseWelcomePlacementTest, TooTallWindowsKeepTheirBottomWithinTheMarginBand)
{
    // A wanted height of 900 on a visible height of 843 becomes 795, and wherever it starts its
    // bottom edge ends 12 to 36 points above the visible frame's bottom.
    for (double top = -100; top <= 900; top += 50) {
        const QRectF frame = placement::resized(QRectF(500, top, 432, 500), {432, 900}, laptop);
        EXPECT_EQ(frame.height(), 795);
        const double gap = laptop.bottom() - frame.bottom();
        EXPECT_GE(gap, 12) << top;
        EXPECT_LE(gap, 36) << top;
    }
}

TEST(HouseWelcomePlacementTest, SmallVisibleFramesLetTheLeftAndTopWin)
{
    const QRectF tiny(100, 100, 20, 20);
    const QRectF frame = placement::centred({432, 560}, tiny);
    EXPECT_EQ(frame, QRectF(112, 112, 0, 0));
}

TEST(HouseWelcomePlacementTest, BadNumbersGiveFiniteFrames)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const QRectF results[] = {
        placement::centred({nan, -5}, laptop),
        placement::resized(QRectF(nan, nan, nan, nan), {inf, 400}, laptop),
        placement::clamped(QRectF(0, 0, -10, -10), QRectF(nan, 0, -100, inf)),
    };
    for (const QRectF &frame : results) {
        EXPECT_TRUE(std::isfinite(frame.x()) && std::isfinite(frame.y()));
        EXPECT_TRUE(std::isfinite(frame.width()) && frame.width() >= 0);
        EXPECT_TRUE(std::isfinite(frame.height()) && frame.height() >= 0);
    }
}

} // namespace
