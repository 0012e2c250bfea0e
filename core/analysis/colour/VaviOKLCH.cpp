#include "core/analysis/colour/VaviOKLCH.h"

#include "core/analysis/text/CharacterLimit.h"
#include "kit/foundation/TextSpaces.h"

#include <QByteArray>
#include <QList>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include <clocale>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace vavi {

namespace {

using Vector = std::array<double, 3>;
using Matrix = std::array<Vector, 3>;

// The matrices of the OKLab definition, to the ten decimal places it was published with.
constexpr Matrix linearToCone{{{0.4122214708, 0.5363325363, 0.0514459929},
                               {0.2119034982, 0.6806995451, 0.1073969566},
                               {0.0883024619, 0.2817188376, 0.6299787005}}};
constexpr Matrix coneToLab{{{0.2104542553, 0.7936177850, -0.0040720468},
                            {1.9779984951, -2.4285922050, 0.4505937099},
                            {0.0259040371, 0.7827717662, -0.8086757660}}};
constexpr Matrix labToCone{{{1.0, 0.3963377774, 0.2158037573},
                            {1.0, -0.1055613458, -0.0638541728},
                            {1.0, -0.0894841775, -1.2914855480}}};
constexpr Matrix coneToLinear{{{4.0767416621, -3.3077115913, 0.2309699292},
                               {-1.2684380046, 2.6097574011, -0.3413193965},
                               {-0.0041960863, -0.7034186147, 1.7076147010}}};

// Below this chroma the hue is noise from rounding, so greys all read hue 0.
constexpr double greyChroma = 0.0002;
constexpr double maxLightness = 1;
constexpr double maxChroma = 0.5;
// A chroma written as a percentage is a share of this.
constexpr double fullChroma = 0.4;
constexpr qsizetype prefixLength = 6; // "oklch("

Vector times(const Matrix &m, const Vector &v)
{
    return {m[0][0] * v[0] + m[0][1] * v[1] + m[0][2] * v[2], m[1][0] * v[0] + m[1][1] * v[1] + m[1][2] * v[2],
            m[2][0] * v[0] + m[2][1] * v[1] + m[2][2] * v[2]};
}

// The sRGB transfer function of IEC 61966-2-1, both ways.
double linearised(double x)
{
    return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
}

double encoded(double x)
{
    return x <= 0.0031308 ? 12.92 * x : 1.055 * std::pow(x, 1 / 2.4) - 0.055;
}

// Clips to 0…1; not-a-number (a hue of "inf", say) becomes 0 so no caller sees one.
double clipped(double x)
{
    return std::isnan(x) ? 0 : std::clamp(x, 0.0, 1.0);
}

double degrees(double radians)
{
    return radians * 180 / std::numbers::pi;
}

double radians(double degrees)
{
    return degrees * std::numbers::pi / 180;
}

// Splits at the first "/" that ends a non-empty part, leaving out empty parts: "a/b" is
// ("a", "b"), "/a/b" is ("a", "b") and "a/" is ("a").
QList<QStringView> splitAtFirstSlash(QStringView inside)
{
    QList<QStringView> parts;
    qsizetype start = 0;
    for (qsizetype i = 0; i < inside.size(); ++i) {
        if (inside[i] != u'/')
            continue;
        const bool taken = i > start;
        if (taken)
            parts.append(inside.sliced(start, i - start));
        start = i + 1;
        if (taken)
            break;
    }
    if (start < inside.size())
        parts.append(inside.sliced(start));
    return parts;
}

QList<QStringView> tokens(QStringView part)
{
    QList<QStringView> found;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= part.size(); ++i) {
        if (i < part.size() && part[i] != u' ' && part[i] != u',')
            continue;
        if (i > start)
            found.append(part.sliced(start, i - start));
        start = i + 1;
    }
    return found;
}

bool within(double value, double max)
{
    return value >= 0 && value <= max;
}

} // namespace

std::optional<double> VaviOKLCH::number(QStringView token)
{
    QString text = token.toString();
    text.remove(u'%');
    text.remove(u"deg"_s);
    // strtod would also skip leading white space and read hexadecimal; neither is a colour
    // number. Anything beyond ASCII is no number either.
    if (text.isEmpty() || kit::isWhiteSpaceOrNewline(text.front().unicode()))
        return std::nullopt;
    for (const QChar c : text) {
        if (c.unicode() >= 0x80 || c == u'x' || c == u'X')
            return std::nullopt;
    }
    // The C locale, whatever the process's locale says about decimal points. A text with a NUL
    // stops strtod early and so fails the test that the whole text was read.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t{});
    if (!cLocale)
        return std::nullopt;
    const QByteArray bytes = text.toLatin1();
    char *end = nullptr;
    const double value = strtod_l(bytes.constData(), &end, cLocale);
    if (end != bytes.constData() + bytes.size())
        return std::nullopt;
    return value;
}

VaviOKLCH::Value VaviOKLCH::value(double red, double green, double blue)
{
    const Vector cone = times(linearToCone, {linearised(red), linearised(green), linearised(blue)});
    const Vector lab = times(coneToLab, {std::cbrt(cone[0]), std::cbrt(cone[1]), std::cbrt(cone[2])});
    const double chroma = std::sqrt(lab[1] * lab[1] + lab[2] * lab[2]);
    double hue = degrees(std::atan2(lab[2], lab[1]));
    if (hue < 0)
        hue += 360;
    if (chroma < greyChroma)
        hue = 0;
    return Value{lab[0], chroma, hue};
}

ColorParser::RGBA VaviOKLCH::rgba(double l, double c, double h, double alpha)
{
    const Vector lab{l, c * std::cos(radians(h)), c * std::sin(radians(h))};
    const Vector root = times(labToCone, lab);
    const Vector cone{root[0] * root[0] * root[0], root[1] * root[1] * root[1], root[2] * root[2] * root[2]};
    const Vector linear = times(coneToLinear, cone);
    return ColorParser::RGBA{clipped(encoded(linear[0])), clipped(encoded(linear[1])), clipped(encoded(linear[2])),
                             alpha};
}

QString VaviOKLCH::string(const ColorParser::RGBA &color)
{
    const Value v = value(color.r, color.g, color.b);
    QString text = u"oklch("_s + QString::asprintf("%.1f%% %.3f %.1f", v.l * 100, v.c, v.h);
    if (color.a < 1)
        text += QString::asprintf(" / %.2f", color.a);
    return text + u')';
}

std::optional<ColorParser::RGBA> VaviOKLCH::parse(QStringView text)
{
    const QStringView trimmed = kit::trimmedWhiteSpaceAndNewlines(text);
    if (exceedsCharacters(trimmed, ColorParser::maxCharacters))
        return std::nullopt;
    const QString lower = trimmed.toString().toLower();
    if (!lower.startsWith(u"oklch("_s) || !lower.endsWith(u')'))
        return std::nullopt;
    const QStringView inside = QStringView(lower).sliced(prefixLength, lower.size() - prefixLength - 1);

    const QList<QStringView> parts = splitAtFirstSlash(inside);
    if (parts.isEmpty())
        return std::nullopt;
    const QList<QStringView> components = tokens(kit::trimmedWhiteSpace(parts[0]));
    if (components.size() != 3)
        return std::nullopt;
    const std::optional<double> first = VaviOKLCH::number(components[0]);
    const std::optional<double> second = VaviOKLCH::number(components[1]);
    const std::optional<double> hue = VaviOKLCH::number(components[2]);
    if (!first || !second || !hue)
        return std::nullopt;
    const double lightness = components[0].endsWith(u'%') ? *first / 100 : *first;
    const double chroma = components[1].endsWith(u'%') ? *second / 100 * fullChroma : *second;
    // Any finite hue is taken as written (400 turns like 40); an infinite one has no direction.
    if (!within(lightness, maxLightness) || !within(chroma, maxChroma) || !std::isfinite(*hue))
        return std::nullopt;

    double opacity = 1;
    if (parts.size() == 2) {
        const QStringView part = kit::trimmedWhiteSpace(parts[1]);
        const std::optional<double> read = VaviOKLCH::number(part);
        if (!read)
            return std::nullopt;
        opacity = part.endsWith(u'%') ? *read / 100 : *read;
        if (!within(opacity, 1))
            return std::nullopt;
    }
    return rgba(lightness, chroma, *hue, opacity);
}

} // namespace vavi
