/*
 * Checks the arithmetic that sizes the welcome stage's content, its accessory and the button
 * labels. Content takes the larger of the bounds and the held size in each dimension, and labels
 * take the larger of their natural and least widths.
 */
#include "kit/house/geometry/ButtonLabelFit.h"
#include "kit/welcome/HouseWelcomeStageLayout.h"

#include <gtest/gtest.h>

#include <limits>

namespace layout = kit::HouseWelcomeStageLayout;

namespace {

TEST(HouseWelcomeStageLayoutTest, ContentHoldsTheLargerSizeHangingFromTheTop)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char *name;
        QSizeF bounds;
        QSizeF held;
        QRectF expected;
    } cases[] = {
        {"nothing held", {432, 560}, {0, 0}, QRectF(0, 0, 432, 560)},
        {"wider held", {432, 560}, {500, 300}, QRectF(-34, 0, 500, 560)},
        // −0.5 rounds away from zero.
        {"one point wider", {432, 560}, {433, 560}, QRectF(-1, 0, 433, 560)},
        {"taller held", {432, 400}, {432, 560}, QRectF(0, 0, 432, 560)},
        {"smaller held", {600, 540}, {432, 300}, QRectF(0, 0, 600, 540)},
        {"bad numbers", {nan, -4}, {nan, -1}, QRectF(0, 0, 0, 0)},
    };
    // Extra width is split evenly and extra height goes downwards: 500 held in 432 gives x = (432
    // − 500) / 2 = −34 with y still 0. Not-a-number and negative sizes count as 0.
    for (const auto &c : cases)
        EXPECT_EQ(layout::content(c.bounds, c.held), c.expected) << c.name;
}

TEST(HouseWelcomeStageLayoutTest, AccessorySitsAtTheTopLeft)
{
    EXPECT_EQ(layout::accessory({96, 44}), QRectF(0, 0, 96, 44));
}

TEST(HouseWelcomeStageLayoutTest, ButtonLabelsKeepTheirLeastWidth)
{
    const struct {
        double natural;
        std::optional<double> minimum;
        double expected;
    } cases[] = {{10, 20, 20}, {10, 28, 28}, {50, 20, 50}, {10, std::nullopt, 10}, {10, -8, 10}, {-3, -8, 0}};
    // A missing or negative minimum leaves the natural width as it is, and −3 with −8 shows that
    // the result stops at 0.
    for (const auto &c : cases)
        EXPECT_EQ(kit::ButtonLabelFit::width(c.natural, c.minimum), c.expected) << c.natural;
}

} // namespace
