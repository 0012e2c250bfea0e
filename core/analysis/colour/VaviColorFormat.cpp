#include "core/analysis/colour/VaviColorFormat.h"

#include "core/analysis/colour/VaviOKLCH.h"
#include "kit/foundation/TextSpaces.h"

#include <algorithm>
#include <array>
#include <string_view>

using namespace Qt::StringLiterals;

namespace vavi {

namespace {

// The text each notation opens with. "rgb" and "hsl" also take "rgba(" and "hsla(".
constexpr std::array<std::string_view, kit::enumCount<VaviColorFormat>()> openings{"#", "rgb", "hsl", "oklch"};

// The longest opening plus room for characters whose lower case is longer than they are.
constexpr qsizetype examinedLength = 16;

} // namespace

std::optional<VaviColorFormat> detectColorFormat(QStringView text)
{
    // Only the beginning decides, so only the beginning is lower-cased: a long copy costs no
    // more than a short one.
    const QStringView trimmed = kit::trimmedWhiteSpaceAndNewlines(text);
    const QString beginning = trimmed.first(std::min(trimmed.size(), examinedLength)).toString().toLower();
    for (const VaviColorFormat format : kit::allCases<VaviColorFormat>()) {
        const std::string_view opening = openings.at(static_cast<std::size_t>(format));
        if (beginning.startsWith(QLatin1StringView(opening.data(), static_cast<qsizetype>(opening.size()))))
            return format;
    }
    return std::nullopt;
}

QString colorString(VaviColorFormat format, const ColorParser::RGBA &color)
{
    switch (format) {
    case VaviColorFormat::hex: return ColorParser::hexString(color);
    case VaviColorFormat::rgb: return ColorParser::rgbString(color);
    case VaviColorFormat::hsl: return ColorParser::hslString(color);
    case VaviColorFormat::oklch: return VaviOKLCH::string(color);
    }
    return {};
}

QList<std::pair<VaviColorFormat, QString>> colorStrings(const ColorParser::RGBA &color)
{
    QList<std::pair<VaviColorFormat, QString>> strings;
    for (const VaviColorFormat format : kit::allCases<VaviColorFormat>())
        strings.append({format, colorString(format, color)});
    return strings;
}

} // namespace vavi
