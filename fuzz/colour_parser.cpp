// libFuzzer target for the colour parser: any text must give nothing or a colour whose channels
// are finite, and each of its written forms must be read again, without a crash. The HSL
// notation is read with no lower bound on saturation and lightness (as it always has been), so
// a colour may lie outside the RGB cube; its written forms then need not give a colour.
#include "FuzzInput.h"

#include "core/analysis/colour/ColorParser.h"

#include <cmath>

using vavi::ColorParser::RGBA;

namespace {

void requireFinite(const RGBA &colour)
{
    for (const double channel : {colour.r, colour.g, colour.b, colour.a})
        fuzz::require(std::isfinite(channel));
}

} // namespace

PELLMAR_FUZZ_TARGET(colour_parser)
{
    const QString text = QString::fromUtf8(fuzz::bytes(data, size));
    static_cast<void>(vavi::ColorParser::hex(text));
    const std::optional<RGBA> colour = vavi::ColorParser::parse(text);
    if (!colour)
        return 0;
    requireFinite(*colour);
    for (const QString &written : {vavi::ColorParser::hexString(*colour), vavi::ColorParser::rgbString(*colour),
                                   vavi::ColorParser::hslString(*colour)}) {
        if (const std::optional<RGBA> again = vavi::ColorParser::parse(written))
            requireFinite(*again);
    }
    // The hexadecimal form is always clamped into the cube, so it always reads again.
    fuzz::require(vavi::ColorParser::parse(vavi::ColorParser::hexString(*colour)).has_value());
    return 0;
}
