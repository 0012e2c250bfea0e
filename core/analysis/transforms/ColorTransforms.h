#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// A colour copy rewritten in another notation; nothing when the text is no colour the colour
// parser reads.
namespace vavi {

// "#RRGGBB", or "#RRGGBBAA" for a colour that is not opaque.
std::optional<QString> colorAsHex(QStringView text);
// "rgb(…)", or "rgba(…)" for a colour that is not opaque.
std::optional<QString> colorAsRGB(QStringView text);
// "hsl(…)"; the opacity is dropped.
std::optional<QString> colorAsHSL(QStringView text);

} // namespace vavi
