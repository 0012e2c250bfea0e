/*
 * Checks the reading of colour texts into channels and the writing of channels as hex, rgb and hsl
 * texts. Tables of accepted and rejected texts mark the limits of parse, including its length
 * limit and its uneven range checks. Further tables feed the writers ordinary, out-of-range and
 * non-finite channels, then run hex, which joins reading and writing, and the conversion from hue
 * to channels. Channels run from 0 to 1, so a byte value in a text is divided by 255.
 */
#include "core/analysis/colour/ColorParser.h"

#include "tests/core/analysis/ColorTestSupport.h"
#include "tests/core/analysis/HostileTexts.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Qt::StringLiterals;
using namespace vavi;
using vavi::ColorParser::RGBA;
namespace ColorParser = vavi::ColorParser;

namespace {

// The green of #FF8800: 0x88 is 136, and 136 / 255 is about 0.533. The short form #F80 doubles
// each digit and gives the same value.
constexpr double orangeGreen = 136.0 / 255;
constexpr double infinity = std::numeric_limits<double>::infinity();
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

// An rgb text padded with inner spaces to exactly `length` characters.
QString rgbOfLength(qsizetype length)
{
    // Head and tail take 8 and 6 characters, so a length of 64 gets 50 spaces between them. The
    // length must be at least 14 for the result to match it.
    const QString head = u"rgb(255,"_s;
    const QString tail = u"136,0)"_s;
    return head + QString(length - head.size() - tail.size(), u' ') + tail;
}

TEST(ColorParser, AcceptedTexts)
{
    struct Case {
        const char *name;
        QString text;
        RGBA expected;
    };
    // Some rows keep surprising results on purpose. A percent sign is dropped without scaling, so
    // 100% red is 100 / 255, about 0.39. A piece that is no number vanishes, so "10, x, 20, 30"
    // reads as three channels. Saturation -100% at lightness 50% gives a chroma of -1, which turns
    // red into cyan.
    const Case cases[] = {
        {"three hex digits", u"#F80"_s, {1, orangeGreen, 0, 1}},
        {"six hex digits", u"#ff8800"_s, {1, orangeGreen, 0, 1}},
        {"eight hex digits end with the opacity", u"#ff880080"_s, {1, orangeGreen, 0, 128.0 / 255}},
        {"rgb in capitals with spaces around", u"  RGB(255, 136, 0)  "_s, {1, orangeGreen, 0, 1}},
        {"rgb with a slash opacity", u"rgb(255 136 0 / 0.5)"_s, {1, orangeGreen, 0, 0.5}},
        {"rgba with three numbers", u"rgba(255,136,0)"_s, {1, orangeGreen, 0, 1}},
        {"rgb with four numbers", u"rgb(0, 0, 0, 0)"_s, {0, 0, 0, 0}},
        {"percent signs are dropped, not read", u"rgb(100%, 0%, 0%)"_s, {100.0 / 255, 0, 0, 1}},
        {"a piece that is no number is skipped", u"rgb(10, x, 20, 30)"_s, {10.0 / 255, 20.0 / 255, 30.0 / 255, 1}},
        {"hsl", u"hsl(120, 100%, 50%)"_s, {0, 1, 0, 1}},
        {"hsl with a hue past a turn", u"hsl(480deg,100%,50%)"_s, {0, 1, 0, 1}},
        {"hsla with its opacity unchecked", u"hsla(0, 0%, 100%, 2)"_s, {1, 1, 1, 2}},
        {"hsl with a negative saturation is not clamped", u"hsl(0, -100%, 50%)"_s, {0, 1, 1, 1}},
        {"oklch", u"oklch(62.8% 0.258 29.2)"_s, {1, 0, 0, 1}},
        {"64 characters", rgbOfLength(64), {1, orangeGreen, 0, 1}},
    };
    for (const Case &c : cases) {
        const std::optional<RGBA> color = ColorParser::parse(c.text);
        // The optional is dereferenced on the next line, so a failed parse has to end the test
        // here.
        ASSERT_TRUE(color.has_value()) << c.name;
        // The tolerance of 0.002 absorbs the rounded numbers in the oklch text, yet stays below
        // one byte step of 1 / 255, about 0.0039.
        EXPECT_TRUE(colortest::near(*color, c.expected, 0.002)) << c.name;
    }
}

TEST(ColorParser, RejectedTexts)
{
    // Several rows are the near neighbour of an accepted text: 65 characters against 64, or
    // saturation 150% against -100%, which shows that saturation has an upper bound but no lower
    // one. With "1,\t2,3" the tab stays attached to the 2, which is then no number, so only two
    // channels remain.
    const std::pair<const char *, QString> cases[] = {
        {"65 characters", rgbOfLength(65)},
        {"four hex digits", u"#ff88"_s},
        {"not hex digits", u"#ggg"_s},
        {"hex with a sign", u"#+f880"_s},
        {"full-width hex digits", u"#\uFF46\uFF18\uFF10"_s},
        {"red above 255", u"rgb(256, 0, 0)"_s},
        {"negative green", u"rgb(0, -1, 0)"_s},
        {"opacity above 1", u"rgba(0, 0, 0, 1.5)"_s},
        {"two numbers", u"rgb(0, 0)"_s},
        {"five numbers", u"rgb(0, 0, 0, 0, 0)"_s},
        {"no closing parenthesis", u"rgb(0, 0, 0"_s},
        {"tabs do not split", u"rgb(1,\t2,3)"_s},
        {"hexadecimal numbers are no numbers", u"rgb(0x10, 0, 0)"_s},
        {"not-a-number red", u"rgb(nan, 0, 0)"_s},
        {"saturation above 100", u"hsl(0, 150%, 50%)"_s},
        {"an infinite hue", u"hsl(inf, 100%, 50%)"_s},
        {"an overflowing saturation", u"hsl(0, -1e999%, 50%)"_s},
        {"a lightness too large to write", u"hsl(0, 0%, -1e300%)"_s},
        {"a not-a-number opacity", u"hsla(0, 0%, 50%, nan)"_s},
        {"an infinite opacity", u"hsla(0, 0%, 50%, -inf)"_s},
        {"chroma above 0.5", u"oklch(50% 0.6 120)"_s},
        {"a named colour", u"red"_s},
        {"a colour inside other text", u"color: #fff"_s},
        {"a bare function name", u"rgb"_s},
    };
    for (const auto &[name, text] : cases)
        EXPECT_EQ(ColorParser::parse(text), std::nullopt) << name;
}

TEST(ColorParser, HostileTextsAreNoColour)
{
    // These shared texts are also given to the format detection and the OKLCH parser. Here some
    // may begin like a colour, but none may be read as one.
    for (const auto &[name, text] : hostiletexts::texts())
        EXPECT_EQ(ColorParser::parse(text), std::nullopt) << name;
}

TEST(ColorParser, Texts)
{
    struct Case {
        const char *name;
        RGBA color;
        const char *hex;
        const char *rgb;
        // A null pointer means that the hsl text is not compared for this row.
        const char *hsl;
    };
    // Hex limits channels to 0 through 255, while rgb writes them as they are: 1.5 becomes FF in
    // hex but 383 in rgb, from 382.5 rounded up. For 1.5, -0.2, 0 the lightness is 0.65 and the
    // saturation 1.7 / 0.7, hence 243%. For 1.5, 0.5, 0.5 the lightness is 1, the divisor is 0,
    // and the saturation ends at the largest int.
    const Case cases[] = {
        {"orange", {1, orangeGreen, 0, 1}, "#FF8800", "rgb(255, 136, 0)", "hsl(32, 100%, 50%)"},
        {"half-transparent orange", {1, orangeGreen, 0, 0.5}, "#FF880080", "rgba(255, 136, 0, 0.50)",
         "hsl(32, 100%, 50%)"},
        {"grey: halves round up", {0.5, 0.5, 0.5, 1}, "#808080", "rgb(128, 128, 128)", "hsl(0, 0%, 50%)"},
        {"an opacity above 1 is not written", {0, 0, 1, 2}, "#0000FF", "rgb(0, 0, 255)", "hsl(240, 100%, 50%)"},
        {"blue above green", {0.2, 0, 0.4, 1}, "#330066", "rgb(51, 0, 102)", "hsl(270, 100%, 20%)"},
        {"max equal to red with blue above green", {1, 0, 0.5, 1}, "#FF0080", "rgb(255, 0, 128)",
         "hsl(330, 100%, 50%)"},
        {"light colour", {1, 0.8, 0.8, 1}, "#FFCCCC", "rgb(255, 204, 204)", "hsl(0, 100%, 90%)"},
        {"out of range: hex limits, rgb does not", {1.5, -0.2, 0, 1}, "#FF0000", "rgb(383, -51, 0)",
         "hsl(353, 243%, 65%)"},
        {"out of range with nothing to divide by", {1.5, 0.5, 0.5, 1}, "#FF8080", "rgb(383, 128, 128)",
         "hsl(0, 2147483647%, 100%)"},
        {"not finite", {infinity, notANumber, -infinity, notANumber}, "#FF0000", "rgb(2147483647, 0, -2147483647)",
         nullptr},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ColorParser::hexString(c.color).toStdString(), c.hex) << c.name;
        EXPECT_EQ(ColorParser::rgbString(c.color).toStdString(), c.rgb) << c.name;
        // Called even when nothing is compared, so non-finite channels also pass through the
        // conversion to whole numbers.
        const QString hsl = ColorParser::hslString(c.color);
        if (c.hsl) {
            EXPECT_EQ(hsl.toStdString(), c.hsl) << c.name;
        }
    }
}

TEST(ColorParser, HexOfAText)
{
    EXPECT_EQ(ColorParser::hex(u"rgb(255 136 0 / 0.5)"_s), u"#FF880080"_s);
    // The dropped percent sign carries through to the output: 100 is written as hex 64, not FF.
    EXPECT_EQ(ColorParser::hex(u"rgb(100%, 0%, 0%)"_s), u"#640000"_s);
    EXPECT_EQ(ColorParser::hex(u"hsl(120, 100%, 50%)"_s), u"#00FF00"_s);
    EXPECT_EQ(ColorParser::hex(u"#F80"_s), u"#FF8800"_s);
    EXPECT_EQ(ColorParser::hex(u"nothing"_s), std::nullopt);
}

TEST(ColorParser, HslSectors)
{
    // One colour in each sixth of the hue circle, and a hue below zero that wraps.
    struct Case {
        double hue;
        RGBA expected;
    };
    // With saturation 1 and lightness 0.5, one channel is 1, one is 0 and the third depends on the
    // hue; at 30 degrees it is halfway, 0.5. Hue -30 must equal 330, and 720 must equal 0. No text
    // is involved, so the tolerance can be as small as 1e-12.
    const Case cases[] = {
        {30, {1, 0.5, 0, 1}},  {90, {0.5, 1, 0, 1}},  {150, {0, 1, 0.5, 1}},  {210, {0, 0.5, 1, 1}},
        {270, {0.5, 0, 1, 1}}, {330, {1, 0, 0.5, 1}}, {-30, {1, 0, 0.5, 1}}, {720, {1, 0, 0, 1}},
    };
    for (const Case &c : cases)
        EXPECT_TRUE(colortest::near(ColorParser::rgb(c.hue, 1, 0.5), c.expected, 1e-12)) << c.hue;
}

} // namespace
