#pragma once

#include "core/analysis/colour/ColorParser.h"
#include "core/records/VaviTitle.h"
#include "kit/foundation/EnumNames.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>
#include <utility>

namespace vavi {

// The notations a colour is shown and copied in. The declaration order is the order in which
// all notations of a colour are listed. Held in memory only; the case names are the raw values.
enum class VaviColorFormat { hex, rgb, hsl, oklch };

// The notation a colour text is written in, judged by its beginning only ("#", "rgb", "hsl",
// "oklch", in any letter case, after trimming).
std::optional<VaviColorFormat> detectColorFormat(QStringView text);

// The colour's text in one notation.
QString colorString(VaviColorFormat format, const ColorParser::RGBA &color);

// The colour in every notation, in declaration order.
QList<std::pair<VaviColorFormat, QString>> colorStrings(const ColorParser::RGBA &color);

} // namespace vavi

template <>
struct kit::EnumNames<vavi::VaviColorFormat> {
    static constexpr std::array<std::string_view, 4> names{"hex", "rgb", "hsl", "oklch"};
    static constexpr std::array<std::string_view, 4> titles{"HEX", "RGB", "HSL", "OKLCH"};
};
