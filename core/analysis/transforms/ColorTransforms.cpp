#include "core/analysis/transforms/ColorTransforms.h"

#include "core/analysis/colour/ColorParser.h"

namespace vavi {

namespace {

using NotationWriter = QString (*)(const ColorParser::RGBA &);

std::optional<QString> rewritten(QStringView text, NotationWriter write)
{
    const std::optional<ColorParser::RGBA> color = ColorParser::parse(text);
    if (!color)
        return std::nullopt;
    return write(*color);
}

} // namespace

std::optional<QString> colorAsHex(QStringView text)
{
    return rewritten(text, ColorParser::hexString);
}

std::optional<QString> colorAsRGB(QStringView text)
{
    return rewritten(text, ColorParser::rgbString);
}

std::optional<QString> colorAsHSL(QStringView text)
{
    // Only the colour itself goes on: hsl text has no place for the opacity.
    return rewritten(text, [](const ColorParser::RGBA &color) {
        return ColorParser::hslString({.r = color.r, .g = color.g, .b = color.b, .a = 1});
    });
}

} // namespace vavi
