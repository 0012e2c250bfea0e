/*
 * Reads colour notations into red, green, blue and opacity components, where 1 is full strength,
 * and writes such colours back as hex, rgb or hsl text. The parser trims and lower-cases the text,
 * then picks one reader by its prefix; what matches no prefix goes to the OKLCH parser. A reader
 * that rejects its input gives an empty result, and no other reader is tried after it. The HSL
 * reader goes through the HSL-to-RGB conversion, which the hsl writer reverses.
 */
#include "core/analysis/colour/ColorParser.h"

#include "core/analysis/text/CharacterLimit.h"
#include "core/analysis/text/HexDigit.h"
#include "core/analysis/colour/VaviOKLCH.h"
#include "kit/foundation/TextSpaces.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace vavi {

namespace {

constexpr double channelScale = 255;
constexpr double percentScale = 100;
constexpr double maxInteger = std::numeric_limits<int>::max();

// Halves away from zero. Not-a-number becomes 0 and the value is limited to the int range
// first, because converting a double outside it to an integer is undefined.
int rounded(double value)
{
    // Needed before the clamp, which passes not-a-number through unchanged.
    if (std::isnan(value))
        return 0;
    return static_cast<int>(std::round(std::clamp(value, -maxInteger, maxInteger)));
}

// A component the writers can put down: finite, and small enough that it scales to an int.
bool isWritable(double component)
{
    // The bound is about 8.42 million, the int maximum divided by 255.
    return std::isfinite(component) && std::abs(component * channelScale) <= maxInteger;
}

std::optional<ColorParser::RGBA> writable(const ColorParser::RGBA &color)
{
    if (!isWritable(color.r) || !isWritable(color.g) || !isWritable(color.b) || !isWritable(color.a))
        return std::nullopt;
    return color;
}

std::optional<ColorParser::RGBA> rgbColor(QStringView inside)
{
    const QList<double> values = ColorParser::numbers(inside);
    if (values.size() != 3 && values.size() != 4)
        return std::nullopt;
    const auto isChannel = [](double v) { return v >= 0 && v <= channelScale; };
    if (!isChannel(values[0]) || !isChannel(values[1]) || !isChannel(values[2]))
        return std::nullopt;
    const double opacity = values.size() == 4 ? values[3] : 1;
    // Written as a negated range so that not-a-number, which fails both comparisons, is rejected
    // too.
    if (!(opacity >= 0 && opacity <= 1))
        return std::nullopt;
    return ColorParser::RGBA{values[0] / channelScale, values[1] / channelScale, values[2] / channelScale, opacity};
}

// Saturation and lightness have only an upper bound and the hue and opacity none, as the
// notation has always been read; what that lets through is caught by `writable`.
std::optional<ColorParser::RGBA> hslColor(QStringView inside)
{
    const QList<double> values = ColorParser::numbers(inside);
    if (values.size() != 3 && values.size() != 4)
        return std::nullopt;
    if (!(values[1] <= percentScale) || !(values[2] <= percentScale))
        return std::nullopt;
    // The conversion takes fractions, not percentages. A hugely negative saturation can give
    // components far outside the int range, which the final check turns into an empty result.
    ColorParser::RGBA color = ColorParser::rgb(values[0], values[1] / percentScale, values[2] / percentScale);
    color.a = values.size() == 4 ? values[3] : 1;
    return writable(color);
}

QString hexPair(double component)
{
    // Limiting to 0...1 keeps the result at exactly two digits. For example, 0.5 scales to 127.5,
    // rounds to 128 and gives "80".
    const double limited = std::isnan(component) ? 0 : std::clamp(component, 0.0, 1.0);
    return QString::asprintf("%02X", rounded(limited * channelScale));
}

} // namespace

std::optional<ColorParser::RGBA> ColorParser::hexDigits(QStringView digits)
{
    if (digits.size() != 3 && digits.size() != 6 && digits.size() != 8)
        return std::nullopt;
    if (!std::ranges::all_of(digits, isHexDigit))
        return std::nullopt;
    QString expanded;
    // The short form doubles each digit: "f80" becomes "ff8800", that is 255, 136, 0. Four digits
    // are not accepted.
    if (digits.size() == 3) {
        for (const QChar c : digits)
            expanded.append(c).append(c);
    } else {
        expanded = digits.toString();
    }
    bool ok = false;
    const quint32 value = expanded.toUInt(&ok, 16);
    if (!ok)
        return std::nullopt;
    const auto channel = [&](int shift) { return ((value >> shift) & 0xFF) / channelScale; };
    // With eight digits the opacity is the lowest byte, so the other channels sit 8 bits higher
    // than in the six-digit form.
    if (expanded.size() == 8)
        return RGBA{channel(24), channel(16), channel(8), channel(0)};
    return RGBA{channel(16), channel(8), channel(0), 1};
}

std::optional<QStringView> ColorParser::functionArguments(QStringView text, std::initializer_list<QStringView> names)
{
    for (const QStringView name : names) {
        // "(" and ")" differ, so a text that passes holds both and the inside is never negative.
        if (text.startsWith(name) && text.sliced(name.size()).startsWith(u'(') && text.endsWith(u')'))
            return text.sliced(name.size() + 1, text.size() - name.size() - 2);
    }
    return std::nullopt;
}

QList<double> ColorParser::numbers(QStringView inside)
{
    QList<double> values;
    qsizetype start = 0;
    const auto take = [&](qsizetype end) {
        // Neighbouring separators enclose an empty piece, which is skipped: "1, 2 / 0.5" gives
        // three values. Pieces that do not read as a number are left out, so callers must check
        // the count.
        if (end > start) {
            if (const std::optional<double> value = VaviOKLCH::number(inside.sliced(start, end - start)))
                values.append(*value);
        }
        start = end + 1;
    };
    for (qsizetype i = 0; i < inside.size(); ++i) {
        const QChar c = inside[i];
        if (c == u'/' || c == u',' || c == u' ')
            take(i);
    }
    take(inside.size());
    return values;
}

ColorParser::RGBA ColorParser::rgb(double hue, double saturation, double lightness)
{
    // The spread between the strongest and weakest channel: largest at lightness 0.5, zero at 0
    // and 1.
    const double c = (1 - std::abs(2 * lightness - 1)) * saturation;
    // The inner remainder keeps the sign of the hue, so a full turn is added and the remainder
    // taken again: -30 becomes 330 and sector 5.5, while 30 becomes 390 and then 30.
    const double sector = std::fmod(std::fmod(hue, 360) + 360, 360) / 60;
    const double x = c * (1 - std::abs(sector - 2 * std::trunc(sector / 2) - 1));
    const std::array<double, 3> channels = [&]() -> std::array<double, 3> {
        if (sector < 1)
            return {c, x, 0};
        if (sector < 2)
            return {x, c, 0};
        if (sector < 3)
            return {0, c, x};
        if (sector < 4)
            return {0, x, c};
        if (sector < 5)
            return {x, 0, c};
        return {c, 0, x};
    }();
    // Shifts all channels equally so that the middle of the strongest and weakest equals the
    // lightness. Hue 330 at full saturation and lightness 0.5 gives c = 1, x = 0.5, m = 0 and so
    // (1, 0, 0.5).
    const double m = lightness - c / 2;
    return RGBA{channels[0] + m, channels[1] + m, channels[2] + m, 1};
}

std::optional<ColorParser::RGBA> ColorParser::parse(QStringView text)
{
    const QStringView trimmed = kit::trimmedWhiteSpaceAndNewlines(text);
    // Tested before the lower-case copy is made, so an overlong text costs no allocation here.
    if (exceedsCharacters(trimmed, maxCharacters))
        return std::nullopt;
    const QString lower = trimmed.toString().toLower();

    if (lower.startsWith(u'#'))
        return hexDigits(QStringView(lower).sliced(1));
    // The arguments are a view into `lower`, which therefore has to stay alive until the reader
    // returns.
    if (const std::optional<QStringView> inside = functionArguments(lower, {u"rgba", u"rgb"}))
        return rgbColor(*inside);
    if (const std::optional<QStringView> inside = functionArguments(lower, {u"hsla", u"hsl"}))
        return hslColor(*inside);
    return VaviOKLCH::parse(lower);
}

QString ColorParser::hexString(const RGBA &color)
{
    QString text = u"#"_s + hexPair(color.r) + hexPair(color.g) + hexPair(color.b);
    // Opacity is written only when below 1, so an opaque orange is "#FF8000" and a
    // half-transparent one "#FF800080".
    if (color.a < 1)
        text += hexPair(color.a);
    return text;
}

QString ColorParser::rgbString(const RGBA &color)
{
    const int r = rounded(color.r * channelScale);
    const int g = rounded(color.g * channelScale);
    const int b = rounded(color.b * channelScale);
    if (color.a < 1)
        return QString::asprintf("rgba(%d, %d, %d, %.2f)", r, g, b, color.a);
    return QString::asprintf("rgb(%d, %d, %d)", r, g, b);
}

QString ColorParser::hslString(const RGBA &color)
{
    const double max = std::max({color.r, color.g, color.b});
    const double min = std::min({color.r, color.g, color.b});
    const double lightness = (max + min) / 2;
    double hue = 0;
    double saturation = 0;
    // For a grey all channels are equal; skipping the block avoids dividing by zero and leaves hue
    // and saturation at 0.
    if (max != min) {
        const double d = max - min;
        saturation = lightness > 0.5 ? d / (2 - max - min) : d / (max + min);
        // Exact comparison works because `max` is a copy of one of the channels. Adding 6 keeps
        // the hue positive when blue exceeds green: (1, 0, 0.5) gives -0.5 + 6 = 5.5, that is 330
        // degrees.
        if (max == color.r)
            hue = (color.g - color.b) / d + (color.g < color.b ? 6 : 0);
        else if (max == color.g)
            hue = (color.b - color.r) / d + 2;
        else
            hue = (color.r - color.g) / d + 4;
        hue *= 60;
    }
    // Opacity is not part of this notation, so it is lost here.
    return QString::asprintf("hsl(%d, %d%%, %d%%)", rounded(hue), rounded(saturation * percentScale),
                             rounded(lightness * percentScale));
}

std::optional<QString> ColorParser::hex(QStringView text)
{
    const std::optional<RGBA> color = parse(text);
    if (!color)
        return std::nullopt;
    return hexString(*color);
}

} // namespace vavi
