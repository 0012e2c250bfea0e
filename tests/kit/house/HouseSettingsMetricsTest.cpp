#include "kit/house/HouseSettingsMetrics.h"

#include <gtest/gtest.h>

#include <limits>

using kit::HouseSettingsMetrics;

namespace {

constexpr double settingsNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double settingsInfinity = std::numeric_limits<double>::infinity();

} // namespace

TEST(HouseSettingsMetrics, EdgeScrollReservesTheBarAndKeepsTheBottomStrip)
{
    const struct {
        const char *name;
        double bar;
        double top;
    } cases[] = {
        {"empty bar", 0, 0},
        {"column header with its padding", 62, 62},
        {"a line more", 77, 77},
        {"not measured yet", settingsNaN, 0},
        {"negative", -5, 0},
        {"infinite", settingsInfinity, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const HouseSettingsMetrics::EdgeScroll layout = HouseSettingsMetrics::edgeScroll(c.bar);
        // Margin, indicator, fade and blur grow together with the bar.
        EXPECT_EQ(layout, (HouseSettingsMetrics::EdgeScroll{.contentTop = c.top, .indicatorTop = c.top,
                                                            .topFade = c.top, .topBlur = c.top}));
        EXPECT_EQ(layout.contentBottom, 16);
        EXPECT_EQ(layout.bottomFade, 16);
        EXPECT_EQ(layout.bottomBlur, 16);
    }
}

TEST(HouseSettingsMetrics, FadeRunsFromThirtyPercentAtEachEdgeToOpaque)
{
    const struct {
        const char *name;
        double y;
        double view;
        double bar;
        double opacity;
    } cases[] = {
        {"top edge under the bar", 0, 400, 60, 0.3},
        {"half-way down the bar", 30, 400, 60, 0.65},
        {"just below the bar", 60, 400, 60, 1},
        {"middle", 200, 400, 60, 1},
        {"where the bottom strip starts", 384, 400, 60, 1},
        {"half-way down the bottom strip", 392, 400, 60, 0.65},
        {"bottom edge", 400, 400, 60, 0.3},
        {"empty bar: the top edge is opaque", 0, 400, 0, 1},
        {"above the view: hidden", -1, 400, 60, 0},
        {"below the view: hidden", 401, 400, 60, 0},
        {"position not a number", settingsNaN, 400, 60, 0},
        {"bar not a number counts as empty", 0, 400, settingsNaN, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(HouseSettingsMetrics::fadeOpacity(c.y, c.view, c.bar), c.opacity, 1e-9);
    }
}

TEST(HouseSettingsMetrics, BouncesOnlyWhenTheContentIsTaller)
{
    EXPECT_FALSE(HouseSettingsMetrics::bounces(100, 400));
    EXPECT_FALSE(HouseSettingsMetrics::bounces(400, 400));
    EXPECT_TRUE(HouseSettingsMetrics::bounces(401, 400));
    EXPECT_FALSE(HouseSettingsMetrics::bounces(settingsNaN, 400));
}

TEST(HouseSettingsMetrics, WellCornersAndSpacingTakenBack)
{
    EXPECT_DOUBLE_EQ(HouseSettingsMetrics::wellRadius(32, false), 9.92);
    EXPECT_DOUBLE_EQ(HouseSettingsMetrics::wellRadius(32, true), 16);
    EXPECT_DOUBLE_EQ(HouseSettingsMetrics::wellRadius(settingsNaN, false), 0);
    EXPECT_DOUBLE_EQ(HouseSettingsMetrics::wellRadius(-4, true), 0);

    const struct {
        const char *name;
        double padding;
        double spacing;
        double result;
    } cases[] = {
        {"caption top in a column page", 14, 0, 14},
        {"caption top in a detail page", 14, 10, 4},
        {"caption bottom in a detail page", 7, 10, -3},
        {"caption asked for no top space", 0, 10, -10},
        {"note in a detail page", 12, 10, 2},
        {"negative spacing adds", 12, -4, 16},
        {"spacing not a number counts as 0", 12, settingsNaN, 12},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(HouseSettingsMetrics::lessSpacing(c.padding, c.spacing), c.result);
    }
}

TEST(HouseSettingsMetrics, ResizeBandAndRoundedHitArea)
{
    const struct {
        const char *name;
        double x;
        double y;
        Qt::Edges edges;
    } cases[] = {
        {"middle", 300, 200, {}},
        {"left band", 2, 200, Qt::LeftEdge},
        {"right band", 797, 200, Qt::RightEdge},
        {"just inside the band", 6, 200, {}},
        {"top band", 300, 0, Qt::TopEdge},
        {"bottom band", 300, 596, Qt::BottomEdge},
        {"bottom right corner", 799, 599, Qt::BottomEdge | Qt::RightEdge},
        {"top left corner", 0, 0, Qt::TopEdge | Qt::LeftEdge},
        {"outside", -1, 200, {}},
        {"not a number", settingsNaN, 200, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HouseSettingsMetrics::resizeEdges(c.x, c.y, 800, 600), c.edges);
    }

    // A 200 × 40 row with corners of 14: the middle and the straight edges hold, the very
    // corner does not.
    EXPECT_TRUE(HouseSettingsMetrics::insideRounded(100, 20, 200, 40, 14));
    EXPECT_TRUE(HouseSettingsMetrics::insideRounded(199, 20, 200, 40, 14));
    EXPECT_TRUE(HouseSettingsMetrics::insideRounded(4.2, 4.2, 200, 40, 14));
    EXPECT_FALSE(HouseSettingsMetrics::insideRounded(1, 1, 200, 40, 14));
    EXPECT_FALSE(HouseSettingsMetrics::insideRounded(201, 20, 200, 40, 14));
    EXPECT_FALSE(HouseSettingsMetrics::insideRounded(settingsNaN, 20, 200, 40, 14));
}
