/*
 * Checks the geometry that sizes a picture for a box: fitting it, choosing whether it scrolls
 * instead, shaping it by its long side and limiting its corner radius. Image sizes are divided by
 * the scale before they meet the box, and a small picture keeps its size. Tables hold the ordinary
 * cases next to limits and unusable input such as zero, negative, NaN or infinite sides.
 */
#include "core/texts/VaviImageFit.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

using namespace vavi::VaviImageFit;

namespace {

// Flattens a layout to text so that one comparison covers size and scrolling, and a failure prints
// both.
std::string describe(const Layout &layout)
{
    const char *scroll = !layout.scroll                      ? "none"
                         : *layout.scroll == Scroll::vertical ? "vertical"
                                                              : "horizontal";
    return std::to_string(layout.size.width()) + " x " + std::to_string(layout.size.height()) + " " + scroll;
}

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

} // namespace

TEST(VaviImageFit, FitsWithoutEnlarging)
{
    struct Case {
        QSizeF image;
        QSizeF box;
        double scale;
        QSizeF expected;
    };
    // In the first row 4000 x 3000 at scale 2 is 2000 x 1500, and the width limits it: 300 / 2000
    // = 0.15, which gives 300 x 225. A scale of 0 or NaN counts as 1, while an infinite scale or
    // an unusable side gives 0 x 0.
    const Case cases[] = {
        {{4000, 3000}, {300, 300}, 2, {300, 225}},
        {{100, 100}, {300, 300}, 2, {50, 50}},
        {{200, 100}, {1000, 1000}, 0.5, {200, 100}},
        {{200, 100}, {1000, 1000}, 0, {200, 100}},
        {{200, 100}, {1000, 1000}, notANumber, {200, 100}},
        {{0, 100}, {300, 300}, 1, {0, 0}},
        {{100, -1}, {300, 300}, 1, {0, 0}},
        {{100, 100}, {0, 300}, 1, {0, 0}},
        {{100, notANumber}, {300, 300}, 1, {0, 0}},
        {{infinity, 100}, {300, 300}, 1, {0, 0}},
        {{100, 100}, {300, 300}, infinity, {0, 0}},
    };
    for (const Case &c : cases) {
        const QSizeF fitted = fittedSize(c.image, c.box, c.scale);
        // The sides are compared one by one because EXPECT_EQ on doubles is exact, whereas == on
        // QSizeF allows a small difference.
        EXPECT_EQ(fitted.width(), c.expected.width()) << c.image.width() << "x" << c.image.height();
        EXPECT_EQ(fitted.height(), c.expected.height()) << c.image.width() << "x" << c.image.height();
    }
    EXPECT_EQ(pointSize({300, 150}, 3), QSizeF(100, 50));
}

TEST(VaviImageFit, ScrollsOnlyPastTheRatioLimit)
{
    struct Case {
        const char *name;
        QSizeF image;
        QSizeF box;
        double scale;
        Layout expected;
    };
    // Scrolling needs two things: aspects more than four times apart, and a picture that still
    // overflows the box. The first row has aspect 1/8 against 4/3, over ten times apart, so it
    // fills the width of 400 and is 3200 high. At 99 x 300 the limit is passed, but the height
    // just fits, so nothing scrolls.
    const Case cases[] = {
        {"tall scrolls", {1000, 8000}, {400, 300}, 2, {{400, 3200}, Scroll::vertical}},
        {"wide scrolls", {8000, 500}, {400, 300}, 1, {{4800, 300}, Scroll::horizontal}},
        {"square fits", {1000, 1000}, {400, 300}, 2, {{300, 300}, std::nullopt}},
        {"tall but short enough", {20, 100}, {400, 300}, 1, {{20, 100}, std::nullopt}},
        // Box aspect 4/3, image aspect 1/3: exactly four times apart, so it is fitted.
        {"tall at exactly the limit", {100, 300}, {400, 300}, 1, {{100, 300}, std::nullopt}},
        {"tall just past the limit", {99, 300}, {400, 300}, 1, {{99, 300}, std::nullopt}},
        {"tall past the limit and taller than the box", {99, 400}, {400, 300}, 1, {{99, 400}, Scroll::vertical}},
        // Image aspect 16/3 is exactly four times the box's 4/3.
        {"wide at exactly the limit", {1600, 300}, {400, 300}, 1, {{400, 75}, std::nullopt}},
        {"no area", {0, 100}, {400, 300}, 1, {{0, 0}, std::nullopt}},
        {"no box", {100, 100}, {400, 0}, 1, {{0, 0}, std::nullopt}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(describe(layout(c.image, c.box, c.scale, 4.0)), describe(c.expected)) << c.name;
    // The same picture scrolls with a limit of 4; a NaN limit turns scrolling off.
    EXPECT_EQ(layout({1000, 8000}, {400, 300}, 2, notANumber).scroll, std::nullopt);
}

TEST(VaviImageFit, LongSideAndCornerRadius)
{
    // The longer side of the first size becomes the longer side of the result, and the second size
    // gives only the shape: 400 x 100 is 4 to 1, so 200 x 50. The result may exceed the other
    // side, as 50 x 200 does. If one of the sizes is missing or has no area, the other is
    // returned.
    EXPECT_EQ(longSideSize({200, 120}, QSizeF(400, 100)), QSizeF(200, 50));
    EXPECT_EQ(longSideSize({200, 120}, QSizeF(100, 400)), QSizeF(50, 200));
    EXPECT_EQ(longSideSize({200, 120}, QSizeF(300, 300)), QSizeF(200, 200));
    EXPECT_EQ(longSideSize({200, 120}, std::nullopt), QSizeF(200, 120));
    EXPECT_EQ(longSideSize({200, 120}, QSizeF(0, 100)), QSizeF(200, 120));
    EXPECT_EQ(longSideSize({0, 120}, QSizeF(400, 100)), QSizeF(400, 100));

    // The radius is held to a quarter of the shorter side: 30 / 4 = 7.5 is below 12, but 100 / 4 =
    // 25 is not.
    EXPECT_EQ(cornerRadius(12, {40, 30}), 7.5);
    EXPECT_EQ(cornerRadius(12, {100, 100}), 12);
    EXPECT_EQ(cornerRadius(12, {0, 100}), 0);
}
