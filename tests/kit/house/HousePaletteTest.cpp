#include "kit/house/House.h"
#include "kit/house/HouseWelcomeMetrics.h"
#include "kit/house/HouseWelcomePalette.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using kit::HouseDynamicColor;
using kit::HouseScheme;

namespace {

struct Rgba {
    unsigned rgb;
    double alpha;
};

struct PaletteCase {
    const char *name;
    std::function<const HouseDynamicColor &()> colour;
    Rgba light;
    Rgba dark;
};

void expectColour(const QColor &actual, Rgba expected, const char *name, const char *scheme)
{
    SCOPED_TRACE(std::string(name) + " " + scheme);
    EXPECT_EQ(actual.red(), static_cast<int>((expected.rgb >> 16) & 0xFF));
    EXPECT_EQ(actual.green(), static_cast<int>((expected.rgb >> 8) & 0xFF));
    EXPECT_EQ(actual.blue(), static_cast<int>(expected.rgb & 0xFF));
    EXPECT_NEAR(actual.alphaF(), expected.alpha, 1e-4);
}

constexpr unsigned white = 0xFFFFFF;
constexpr unsigned black = 0x000000;

const PaletteCase paletteCases[] = {
    {"accent", kit::House::accent, {0x0A6FE8, 1.0}, {0x0A6FE8, 1.0}},
    {"ink", kit::House::ink, {0x1D1D1F, 1.0}, {0xF5F5F7, 1.0}},
    {"inkSecondary", kit::House::inkSecondary, {0x45454C, 1.0}, {0xC4C4CC, 1.0}},
    {"glassTint", kit::House::glassTint, {0xF6F7FB, 0.70}, {0x1E202A, 0.66}},
    {"glassDepth", kit::House::glassDepth, {black, 0.0}, {0x161A2C, 0.55}},
    {"glassRim", kit::House::glassRim, {white, 0.92}, {white, 0.16}},
    {"glassShadow", kit::House::glassShadow, {0x081848, 0.34}, {black, 0.55}},
    {"glassEdge", kit::House::glassEdge, {0x0A1E50, 0.08}, {black, 0.40}},
    {"highlight", kit::House::highlight, {white, 0.95}, {white, 0.14}},
    {"moduleFill", kit::House::moduleFill, {white, 0.72}, {white, 0.08}},
    {"moduleFillHover", kit::House::moduleFillHover, {white, 0.86}, {white, 0.13}},
    {"moduleFillPressed", kit::House::moduleFillPressed, {white, 0.94}, {white, 0.17}},
    {"moduleRim", kit::House::moduleRim, {white, 0.95}, {white, 0.12}},
    {"moduleShadow", kit::House::moduleShadow, {0x0E2460, 0.12}, {black, 0.30}},
    {"shade", kit::House::shade, {black, 0.10}, {white, 0.12}},
    {"track", kit::House::track, {black, 0.12}, {white, 0.16}},
    {"chipFill", kit::House::chipFill, {black, 0.07}, {white, 0.12}},
    {"accentShadow", kit::House::accentShadow, {0x0A6FE8, 0.30}, {black, 0.40}},
    {"hoverFill", kit::House::hoverFill, {black, 0.06}, {white, 0.08}},
    {"welcome dot", kit::HouseWelcomePalette::dot, {black, 0.20}, {white, 0.28}},
    {"welcome selectedFill", kit::HouseWelcomePalette::selectedFill, {0x0A6FE8, 0.07}, {0x0A84FF, 0.16}},
    {"welcome green", kit::HouseWelcomePalette::green, {0x34C759, 1.0}, {0x34C759, 1.0}},
    {"welcome orange", kit::HouseWelcomePalette::orange, {0xFF9500, 1.0}, {0xFF9500, 1.0}},
};

} // namespace

TEST(HousePalette, EveryConstantHasItsValueInBothAppearances)
{
    for (const PaletteCase &c : paletteCases) {
        expectColour(c.colour().resolve(HouseScheme::light), c.light, c.name, "light");
        expectColour(c.colour().resolve(HouseScheme::dark), c.dark, c.name, "dark");
    }
}

TEST(HousePalette, ConstantsAreBuiltOnceAndShared)
{
    for (const PaletteCase &c : paletteCases)
        EXPECT_EQ(&c.colour(), &c.colour()) << c.name;
}

TEST(HousePalette, OnlyAMatchedDarkAppearanceGetsTheDarkValue)
{
    const QColor light = kit::House::srgb(0x112233);
    const QColor dark = kit::House::srgb(0x445566, 0.5);
    const struct {
        std::optional<HouseScheme> appearance;
        QColor expected;
    } cases[] = {{HouseScheme::dark, dark}, {HouseScheme::light, light}, {std::nullopt, light}};
    for (const auto &c : cases) {
        EXPECT_EQ(kit::House::color(c.appearance, light, dark), c.expected);
        EXPECT_EQ(kit::House::dynamic(light, dark).resolve(c.appearance), c.expected);
        // The same colour twice draws that colour whatever the appearance.
        EXPECT_EQ(kit::House::dynamic(light, light).resolve(c.appearance), light);
    }
}

TEST(HousePalette, WelcomeMetrics)
{
    EXPECT_EQ(kit::HouseWelcomeMetrics::width, 432);
    EXPECT_EQ(kit::HouseWelcomeMetrics::tileSize, 44);
    EXPECT_EQ(kit::HouseWelcomeMetrics::footerHeight, 72);
    EXPECT_EQ(kit::HouseWelcomeMetrics::cornerRadius, 26);
    EXPECT_EQ(kit::HouseWelcomeMetrics::wideWidth, 1.5 * kit::HouseWelcomeMetrics::width);
}
