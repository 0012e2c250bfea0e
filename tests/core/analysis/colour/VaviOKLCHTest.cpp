/*
 * Checks the conversion between red, green, blue channels and OKLCH, and the reading and writing
 * of oklch texts. Text tests cover the accepted spellings, the bounds and the single-number reader
 * that they rest on. Numeric tests then convert a grid of colours to OKLCH and back, push values
 * outside the displayable range, and check that greys get a fixed hue.
 */
#include "core/analysis/colour/VaviOKLCH.h"

#include "tests/core/analysis/ColorTestSupport.h"
#include "tests/core/analysis/HostileTexts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;
using namespace vavi;
using vavi::ColorParser::RGBA;
namespace VaviOKLCH = vavi::VaviOKLCH;

namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

// Opacity is left out, because these tests look at the three converted channels only.
bool isFinite(const RGBA &color)
{
    return std::isfinite(color.r) && std::isfinite(color.g) && std::isfinite(color.b);
}

bool isClipped(const RGBA &color)
{
    // A comparison with a not-a-number is false, so such a channel counts as not clipped and fails
    // the test too.
    const auto inside = [](double x) { return x >= 0 && x <= 1; };
    return inside(color.r) && inside(color.g) && inside(color.b);
}

TEST(VaviOKLCH, Texts)
{
    struct Case {
        RGBA color;
        const char *expected;
    };
    // White, grey and black must print hue 0.0, although tiny rounding errors could otherwise give
    // them an arbitrary angle. Opacity is written below 1 only, so an opacity of 2 leaves no trace
    // in the text.
    const Case cases[] = {
        {{1, 0, 0, 1}, "oklch(62.8% 0.258 29.2)"},   {{1, 0, 0, 0.5}, "oklch(62.8% 0.258 29.2 / 0.50)"},
        {{0, 1, 0, 1}, "oklch(86.6% 0.295 142.5)"},  {{0, 0, 1, 1}, "oklch(45.2% 0.313 264.1)"},
        {{1, 1, 1, 1}, "oklch(100.0% 0.000 0.0)"},   {{0, 0, 0, 1}, "oklch(0.0% 0.000 0.0)"},
        {{0.5, 0.5, 0.5, 1}, "oklch(59.8% 0.000 0.0)"}, {{0, 0, 0, 2}, "oklch(0.0% 0.000 0.0)"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(VaviOKLCH::string(c.color).toStdString(), c.expected);
}

TEST(VaviOKLCH, AcceptedTexts)
{
    const RGBA red{1, 0, 0, 1};
    struct Case {
        const char *name;
        QString text;
        RGBA expected;
        double tolerance;
    };
    // Rows that expect pure red allow 0.001, because the numbers in their texts are rounded. The
    // others compare with rgba called on the same values and need almost exact agreement. A chroma
    // percentage is a share of 0.4, so 65% is 0.26, and hue 400 is the same as 40.
    const Case cases[] = {
        {"capitals", u"OKLCH(62.8% 0.258 29.23)"_s, red, 0.001},
        {"a fraction and degrees", u"oklch(0.628 0.258 29.23deg)"_s, red, 0.001},
        {"commas", u"oklch(62.8%, 0.258, 29.23)"_s, red, 0.001},
        {"trimmed", u" \n oklch(62.8% 0.258 29.23)\t"_s, red, 0.001},
        {"opacity as a percentage", u"oklch(62.8% 0.258 29.23 / 50%)"_s, {1, 0, 0, 0.5}, 0.001},
        {"opacity as a fraction", u"oklch(62.8% 0.258 29.23 / 0.5)"_s, {1, 0, 0, 0.5}, 0.001},
        {"chroma as a percentage of 0.4", u"oklch(50% 65% 120)"_s, VaviOKLCH::rgba(0.5, 0.26, 120, 1), 1e-12},
        {"a hue past a turn", u"oklch(50% 0.1 400)"_s, VaviOKLCH::rgba(0.5, 0.1, 40, 1), 1e-12},
        {"a slash with nothing after it", u"oklch(50% 0.1 120/)"_s, VaviOKLCH::rgba(0.5, 0.1, 120, 1), 1e-12},
        {"bounds included", u"oklch(100% 0.5 0 / 1)"_s, VaviOKLCH::rgba(1, 0.5, 0, 1), 1e-12},
    };
    for (const Case &c : cases) {
        const std::optional<RGBA> color = VaviOKLCH::parse(c.text);
        ASSERT_TRUE(color.has_value()) << c.name;
        EXPECT_TRUE(colortest::near(*color, c.expected, c.tolerance)) << c.name;
    }
}

TEST(VaviOKLCH, RejectedTexts)
{
    // Used for its length only. It has 23 characters, so the row for 65 characters inserts 42
    // extra spaces and leaves the values valid, which makes length the sole reason for rejection.
    const QString valid = u"oklch(62.8% 0.258 29.2)"_s;
    const std::pair<const char *, QString> cases[] = {
        {"opacity above 1", u"oklch(62.8% 0.258 29.2 / 1.5)"_s},
        {"chroma above 0.5", u"oklch(50% 0.6 120)"_s},
        {"lightness above 100%", u"oklch(150% 0.1 120)"_s},
        {"negative lightness", u"oklch(-1% 0.1 120)"_s},
        {"empty", u"oklch()"_s},
        {"a lone slash", u"oklch(/)"_s},
        {"two tokens", u"oklch(50% 0.1)"_s},
        {"four tokens", u"oklch(50% 0.1 120 7)"_s},
        {"no closing parenthesis", u"oklch(50% 0.1 120"_s},
        {"65 characters", u"oklch(62.8%"_s + QString(65 - valid.size(), u' ') + u" 0.258 29.2)"_s},
        {"an infinite hue", u"oklch(50% 0.1 inf)"_s},
        {"a not-a-number hue", u"oklch(50% 0.1 nan)"_s},
        {"a not-a-number lightness", u"oklch(nan 0.1 120)"_s},
        {"a not-a-number opacity", u"oklch(50% 0.1 120 / nan)"_s},
        {"an opacity of two numbers", u"oklch(50% 0.1 120 / 0.5 0.5)"_s},
        {"a word", u"oklch(50% 0.1 blue)"_s},
        {"another function", u"lch(50% 0.1 120)"_s},
    };
    for (const auto &[name, text] : cases)
        EXPECT_EQ(VaviOKLCH::parse(text), std::nullopt) << name;
    for (const auto &[name, text] : hostiletexts::texts())
        EXPECT_EQ(VaviOKLCH::parse(text), std::nullopt) << name;
}

TEST(VaviOKLCH, Numbers)
{
    // Suffixes are removed without scaling, so "50%" gives 50 and dividing is left to the caller.
    // Overflow gives infinity and underflow gives 0 rather than a failure. Spaces, hexadecimal, a
    // decimal comma and non-ASCII digits are refused.
    const std::pair<QString, std::optional<double>> cases[] = {
        {u"1"_s, 1},        {u"+1.5"_s, 1.5},   {u"-.5"_s, -0.5}, {u"5."_s, 5},        {u"1e3"_s, 1000},
        {u"50%"_s, 50},     {u"90deg"_s, 90},   {u"1e999"_s, infinity}, {u"1e-999"_s, 0}, {u" 1"_s, std::nullopt},
        {u"1 "_s, std::nullopt}, {u"0x10"_s, std::nullopt}, {u""_s, std::nullopt}, {u"%"_s, std::nullopt},
        {u"1,5"_s, std::nullopt}, {u"\u0661"_s, std::nullopt},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(VaviOKLCH::number(text), expected) << text.toStdString();
    // Infinity and not-a-number are read as numbers here, so parse itself has to reject them. The
    // latter never equals itself and therefore cannot be a row in the table above.
    EXPECT_TRUE(std::isinf(*VaviOKLCH::number(u"inf"_s)));
    EXPECT_TRUE(std::isnan(*VaviOKLCH::number(u"nan"_s)));
}

TEST(VaviOKLCH, RoundTripInsideTheGamut)
{
    // 21 values for each channel make 9261 colours, including black, white and the corners of the
    // cube.
    constexpr int steps = 20;
    for (int r = 0; r <= steps; ++r) {
        for (int g = 0; g <= steps; ++g) {
            for (int b = 0; b <= steps; ++b) {
                const RGBA color{double(r) / steps, double(g) / steps, double(b) / steps, 1};
                const VaviOKLCH::Value value = VaviOKLCH::value(color.r, color.g, color.b);
                ASSERT_GE(value.h, 0);
                // The hue range is half open: a full turn must come back as 0, never as 360.
                ASSERT_LT(value.h, 360);
                // ASSERT ends the test at the first bad colour, which would otherwise be followed
                // by possibly thousands of similar messages.
                ASSERT_TRUE(colortest::near(VaviOKLCH::rgba(value.l, value.c, value.h, 1), color, 1e-5))
                    << r << " " << g << " " << b;
            }
        }
    }
}

TEST(VaviOKLCH, OutsideTheGamutIsClippedAndNeverNotANumber)
{
    // A chroma of 0.5 is far beyond the 0.295 of pure green in the table above, so this colour
    // cannot be shown without clipping.
    const RGBA vivid = VaviOKLCH::rgba(0.7, 0.5, 150, 0.25);
    EXPECT_TRUE(isClipped(vivid));
    // At least one channel must sit exactly on its bound. Being inside the range alone would not
    // show that the colour had been out of range before.
    EXPECT_TRUE(vivid.r == 0 || vivid.g == 1 || vivid.b == 0);
    EXPECT_EQ(vivid.a, 0.25);
    // Each bad number is placed in hue, lightness and chroma in turn. The resulting colour is left
    // open; only finite channels are required.
    for (const double bad : {infinity, -infinity, notANumber}) {
        EXPECT_TRUE(isFinite(VaviOKLCH::rgba(0.5, 0.1, bad, 1)));
        EXPECT_TRUE(isFinite(VaviOKLCH::rgba(bad, 0.1, 120, 1)));
        EXPECT_TRUE(isFinite(VaviOKLCH::rgba(0.5, bad, 120, 1)));
    }
}

TEST(VaviOKLCH, GreysHaveHueZero)
{
    const VaviOKLCH::Value grey = VaviOKLCH::value(0.3, 0.3, 0.3);
    // The hue must be exactly 0, while the chroma may keep a small rounding remainder below
    // 0.0002.
    EXPECT_EQ(grey.h, 0);
    EXPECT_LT(grey.c, 0.0002);
    // A blue channel only 0.01 higher already has a hue of its own, so the cut-off for greys must
    // stay small enough not to swallow faint tints.
    EXPECT_GT(VaviOKLCH::value(0.3, 0.3, 0.31).h, 0);
}

} // namespace
