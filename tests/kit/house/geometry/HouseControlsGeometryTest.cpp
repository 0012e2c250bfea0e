/*
 * Checks the arithmetic behind the slider, the switch and the step dots without drawing anything.
 * The geometry types are plain values filled from the tables, so a test is a set of inputs and the
 * numbers expected back. Most of the slider rows use a width of 222 and a knob of 22, which leave
 * the knob's centre 200 points of travel, from 11 to 211. The other rows hold the edges: empty
 * ranges, values that are not finite, and counts or indices out of range.
 */
#include "kit/house/geometry/HouseSliderGeometry.h"
#include "kit/house/geometry/HouseStepDotsLayout.h"
#include "kit/house/geometry/HouseSwitchGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using kit::HouseSliderGeometry;
using namespace Qt::StringLiterals;

namespace {

// Comparisons with this value are false, even with itself, so an ordinary clamp does not catch it,
// and a result that let it through would fail the equality checks below.
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

} // namespace

TEST(HouseSliderGeometry, KnobAndFillFollowTheClampedValue)
{
    // The middle row is 11 + 5 / 10 × 200 = 111. The fill ends at the knob's centre but is at
    // least 6 wide, as the small knob shows: its centre is at 2. An infinite value goes to the
    // upper end, while a range that is not finite puts the knob at the start.
    const struct {
        const char *name;
        HouseSliderGeometry geometry;
        double value;
        double knobCenter;
        double fill;
    } cases[] = {
        {"middle", {.width = 222, .knob = 22, .lower = 0, .upper = 10}, 5, 111, 111},
        {"below the range", {.width = 222, .knob = 22, .lower = 0, .upper = 10}, -3, 11, 11},
        {"above the range", {.width = 222, .knob = 22, .lower = 0, .upper = 10}, 12, 211, 211},
        {"at the lower end with a small knob", {.width = 100, .knob = 4, .lower = 1, .upper = 2}, 1, 2, 6},
        {"empty range", {.width = 222, .knob = 22, .lower = 3, .upper = 3}, 3, 11, 11},
        {"empty range, value above", {.width = 222, .knob = 22, .lower = 3, .upper = 3}, 4, 11, 11},
        {"value not a number", {.width = 222, .knob = 22, .lower = 0, .upper = 10}, notANumber, 11, 11},
        {"value infinite", {.width = 222, .knob = 22, .lower = 0, .upper = 10}, infinity, 211, 211},
        {"range not a number", {.width = 222, .knob = 22, .lower = notANumber, .upper = 10}, 5, 11, 11},
        {"range infinite", {.width = 222, .knob = 22, .lower = 0, .upper = infinity}, 5, 11, 11},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(c.geometry.knobCenter(c.value), c.knobCenter);
        EXPECT_DOUBLE_EQ(c.geometry.fillWidth(c.value), c.fill);
    }
}

TEST(HouseSliderGeometry, DragWritesTheUnsnappedValueUnderThePointer)
{
    // The value is the pointer's distance past half a knob, divided by the travel: 33.3 / 200 × 10
    // = 1.665. Results outside the range are clamped, so x = 0, which is 11 before the travel
    // starts, gives 0. With a width of 22.5 the travel would be 0.5; it is raised to 1, and 0.5 /
    // 1 × 10 gives 5.
    const struct {
        const char *name;
        HouseSliderGeometry geometry;
        double x;
        std::optional<double> value;
    } cases[] = {
        {"leading edge", {.width = 222, .knob = 22, .lower = 0, .upper = 10}, 0, 0},
        {"trailing edge", {.width = 222, .knob = 22, .lower = 0, .upper = 10}, 222, 10},
        {"anywhere between", {.width = 222, .knob = 22, .lower = 0, .upper = 10}, 11 + 33.3, 1.665},
        {"empty range spans 0.0001", {.width = 222, .knob = 22, .lower = 3, .upper = 3}, 222, 3.0001},
        {"no wider than knob + 1 divides by 1", {.width = 22.5, .knob = 22, .lower = 0, .upper = 10}, 11.5, 5},
        {"narrower than the knob", {.width = 10, .knob = 22, .lower = 0, .upper = 10}, 10, 0},
        {"range not a number", {.width = 222, .knob = 22, .lower = notANumber, .upper = 10}, 100, std::nullopt},
        {"pointer not a number", {.width = 222, .knob = 22, .lower = 0, .upper = 10}, notANumber, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<double> value = c.geometry.valueForDrag(c.x);
        ASSERT_EQ(value.has_value(), c.value.has_value());
        if (value) {
            EXPECT_NEAR(*value, *c.value, 1e-12);
        }
    }
}

TEST(HouseSliderGeometry, AccessibilityReadsRoundedValuesAndStepsByATwentieth)
{
    // Halves round away from zero, and -0.4 reads 0 without a minus sign. The text is empty when
    // the number does not fit 64 signed bits: 1e19 is too large, while the lowest such integer
    // still has its text.
    const struct {
        double value;
        QString text;
    } readings[] = {{0.4, u"0"_s}, {2.5, u"3"_s}, {-2.5, u"-3"_s}, {-0.4, u"0"_s},
                    {1e18, u"1000000000000000000"_s}, {notANumber, QString()}, {infinity, QString()}, {1e19, QString()},
                    {-9223372036854775808.0, u"-9223372036854775808"_s}};
    for (const auto &r : readings)
        EXPECT_EQ(HouseSliderGeometry::accessibilityValue(r.value), r.text) << r.value;

    const HouseSliderGeometry slider{.width = 100, .knob = 22, .lower = 0, .upper = 10};
    // The step is 10 / 20 = 0.5. From 9.8 it would reach 10.3, so the result stops at 10.
    EXPECT_DOUBLE_EQ(slider.incremented(5), 5.5);
    EXPECT_DOUBLE_EQ(slider.decremented(5), 4.5);
    EXPECT_DOUBLE_EQ(slider.incremented(9.8), 10);
    EXPECT_DOUBLE_EQ(slider.decremented(0.2), 0);
    // An empty range has a step of 0: adjusting only brings the value into the range.
    const HouseSliderGeometry empty{.width = 100, .knob = 22, .lower = 3, .upper = 3};
    EXPECT_EQ(empty.incremented(5), 3);
    EXPECT_EQ(empty.decremented(1), 3);
}

TEST(HouseSwitchGeometry, KnobSitsTwelvePointsFromTheEndItIsAt)
{
    const kit::HouseSwitchGeometry switchGeometry;
    EXPECT_EQ(switchGeometry.knobDiameter(), 20);
    EXPECT_EQ(switchGeometry.knobCenterX(false), 12);
    EXPECT_EQ(switchGeometry.knobCenterX(true), 40 - 12);
    // The capsule takes clicks; the corners outside it do not.
    EXPECT_TRUE(switchGeometry.hits(20, 12));
    // This point is 11 from (12, 12), the centre of the left end, while the corner (1, 1) is about
    // 15.6 from it and falls outside the rounding.
    EXPECT_TRUE(switchGeometry.hits(1, 12));
    EXPECT_FALSE(switchGeometry.hits(1, 1));
    EXPECT_FALSE(switchGeometry.hits(39.5, 23.5));
    EXPECT_FALSE(switchGeometry.hits(41, 12));
}

TEST(HouseStepDotsLayout, DotsLabelAndTheCurrentStep)
{
    // The label uses the raw numbers, index + 1 and count, even when they make no sense, whereas
    // the number of dots does not go below 0. An index outside the count leaves no dot current.
    const struct {
        qint64 count;
        qint64 index;
        qint64 dots;
        qint64 current; // -1: every dot small
        QString label;
    } cases[] = {
        {5, 1, 5, 1, u"Step 2 of 5"_s},  {0, 0, 0, -1, u"Step 1 of 0"_s}, {3, 3, 3, -1, u"Step 4 of 3"_s},
        {3, -1, 3, -1, u"Step 0 of 3"_s}, {-2, 0, 0, -1, u"Step 1 of -2"_s},
    };
    for (const auto &c : cases) {
        const kit::HouseStepDotsLayout layout{.count = c.count, .index = c.index};
        SCOPED_TRACE(c.label.toStdString());
        EXPECT_EQ(layout.dotCount(), c.dots);
        for (qint64 step = 0; step < layout.dotCount(); ++step) {
            EXPECT_EQ(layout.isCurrent(step), step == c.current);
            EXPECT_EQ(layout.dotWidth(step), step == c.current ? 18 : 6);
        }
        EXPECT_EQ(layout.accessibleLabel(), c.label);
    }
}
