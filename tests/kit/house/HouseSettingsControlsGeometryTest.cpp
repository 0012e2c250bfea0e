#include "kit/house/geometry/ColourTileGeometry.h"
#include "kit/house/desktop/DesktopPictureLayout.h"
#include "kit/house/geometry/PillButtonStyle.h"
#include "kit/house/geometry/SegmentGeometry.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <vector>

using kit::SegmentGeometry;

namespace {

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

} // namespace

TEST(PillButtonStyle, WidthIsTheLabelOrTheMinimumLessThePaddingPlusThePadding)
{
    const struct {
        double title;
        std::optional<double> minWidth;
        double width;
    } cases[] = {
        {10, std::nullopt, 34}, {10, 52, 52}, {40, 52, 64}, {10, 24, 34}, {10, 20, 34},
        {0, 20, 24}, {300, 52, 324}, {10, notANumber, 34}, {notANumber, 52, 52}, {notANumber, std::nullopt, 24},
    };
    for (const auto &c : cases) {
        EXPECT_DOUBLE_EQ(kit::PillButtonStyle::width(c.title, c.minWidth), c.width)
            << c.title << " with " << c.minWidth.value_or(-1);
    }
    EXPECT_EQ(kit::PillButtonStyle::labelMinimum(kit::PillButtonStyle::standardMinWidth), 28);
    EXPECT_EQ(kit::PillButtonStyle::labelMinimum(std::nullopt), std::nullopt);
}

TEST(PillButtonStyle, PressedWinsOverHover)
{
    EXPECT_EQ(kit::PillButtonStyle::brightness(false, false), 0);
    EXPECT_EQ(kit::PillButtonStyle::brightness(false, true), 0.04);
    EXPECT_EQ(kit::PillButtonStyle::brightness(true, false), -0.08);
    EXPECT_EQ(kit::PillButtonStyle::brightness(true, true), -0.08);
}

TEST(SegmentGeometry, PillLiesUnderTheSelectedSegmentOrTheFirst)
{
    const struct {
        const char *name;
        double count;
        double width;
        double index;
        double x;
        double pillWidth;
    } cases[] = {
        {"no options span the row", 0, 300, 0, 0, 300},
        {"no options, index outside", 0, 300, 2, 0, 300},
        {"one option spans the row", 1, 300, 0, 0, 300},
        {"three, first", 3, 308, 0, 0, 100},
        {"three, last", 3, 308, 2, 208, 100},
        {"three, no match", 3, 308, -1, 0, 100},
        {"three, past the end", 3, 308, 5, 0, 100},
        {"one, past the end", 1, 300, 5, 0, 300},
        {"row too narrow for the gaps", 3, 6, 1, 4, 0},
        {"width not a number", 3, notANumber, 2, 8, 0},
        {"count not a number", notANumber, 300, 0, 0, 300},
        {"index not a number", 3, 308, notANumber, 0, 100},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const SegmentGeometry geometry{.count = c.count, .width = c.width};
        EXPECT_DOUBLE_EQ(geometry.pillX(c.index), c.x);
        EXPECT_DOUBLE_EQ(geometry.pillWidth(), c.pillWidth);
    }
}

TEST(SegmentGeometry, MovingToANeighbourEndsOnItInEitherEventOrder)
{
    // Each step: entered (true) or left (false) a segment; then who is hovered.
    struct Step {
        bool entered;
        int segment;
    };
    const struct {
        const char *name;
        std::vector<Step> steps;
        std::optional<int> hovered;
    } cases[] = {
        {"leave, then enter the neighbour", {{true, 0}, {false, 0}, {true, 1}}, 1},
        {"enter the neighbour, then leave", {{true, 0}, {true, 1}, {false, 0}}, 1},
        {"out of the control", {{true, 0}, {true, 1}, {false, 0}, {false, 1}}, std::nullopt},
        {"a stray leave of another segment", {{true, 2}, {false, 1}}, 2},
    };
    for (const auto &c : cases) {
        std::optional<int> hovered;
        for (const Step &step : c.steps)
            hovered = step.entered ? SegmentGeometry::entered(hovered, step.segment)
                                   : SegmentGeometry::left(hovered, step.segment);
        EXPECT_EQ(hovered, c.hovered) << c.name;
    }
}

TEST(ColourTileGeometry, CornersAndGlyphFollowTheSide)
{
    const struct {
        double size;
        double radius;
        double glyph;
    } cases[] = {{30, 9, 14.4}, {44, 13.2, 21.12}, {0, 0, 0}, {-5, 0, 0}, {notANumber, 0, 0}};
    for (const auto &c : cases) {
        EXPECT_DOUBLE_EQ(kit::ColourTileGeometry::cornerRadius(c.size), c.radius) << c.size;
        EXPECT_DOUBLE_EQ(kit::ColourTileGeometry::glyphSize(c.size), c.glyph) << c.size;
    }
    EXPECT_EQ(kit::ColourTileGeometry::offFill().light, QColor::fromRgbF(0.78f, 0.78f, 0.78f));
    EXPECT_EQ(kit::ColourTileGeometry::offFill().dark, QColor::fromRgbF(0.32f, 0.32f, 0.32f));
}

TEST(DesktopPictureLayout, CoverFillsFromTheTopAndDawnStartsThirtyPercentDown)
{
    // The dawn picture of 2560 × 1664 in 800 × 500: a = 0.65, F = 500 / 0.7.
    const QRectF dawn = kit::DesktopPictureLayout::dawn({2560, 1664}, {800, 500});
    EXPECT_NEAR(dawn.width(), 1098.90, 0.005);
    EXPECT_NEAR(dawn.height(), 714.29, 0.005);
    EXPECT_NEAR(dawn.top(), -214.29, 0.005);
    EXPECT_NEAR(dawn.center().x(), 400, 1e-9);
    EXPECT_GE(dawn.bottom(), 500);

    // Wide area: F = W·a, so the picture is just as wide as the area.
    const QRectF wide = kit::DesktopPictureLayout::dawn({2560, 1664}, {2000, 500});
    EXPECT_NEAR(wide.width(), 2000, 1e-9);
    EXPECT_NEAR(wide.top(), -0.3 * 1300, 1e-9);

    const struct {
        const char *name;
        QSizeF picture;
        QSizeF area;
        QRectF drawn;
    } covers[] = {
        {"wider picture is cut left and right", {1600, 800}, {800, 800}, {-400, 0, 1600, 800}},
        {"taller picture is cut at the bottom only", {800, 1600}, {800, 800}, {0, 0, 800, 1600}},
        {"smaller picture is scaled up", {160, 107}, {800, 500}, {0, 0, 800, 800 * 107 / 160.0}},
        {"empty picture draws nothing", {0, 0}, {800, 500}, {}},
        {"area not a number draws nothing", {800, 500}, {notANumber, 500}, {}},
    };
    for (const auto &c : covers)
        EXPECT_EQ(kit::DesktopPictureLayout::cover(c.picture, c.area), c.drawn) << c.name;
    EXPECT_EQ(kit::DesktopPictureLayout::dawn({}, {800, 500}), QRectF());
    EXPECT_EQ(kit::DesktopPictureLayout::fallbackColour(), QColor::fromRgbF(0.16f, 0.23f, 0.55f));
}
