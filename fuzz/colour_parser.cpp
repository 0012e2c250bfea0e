// libFuzzer target for the colour parser: any text must give nothing or a colour whose channels
// lie in range and which reads back from each of its written forms, without a crash.
#include "FuzzInput.h"

#include "core/analysis/colour/ColorParser.h"

#include <cmath>

using vavi::ColorParser::RGBA;

namespace {

void requireInRange(const RGBA &colour)
{
    for (const double channel : {colour.r, colour.g, colour.b, colour.a})
        fuzz::require(std::isfinite(channel) && channel >= 0 && channel <= 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = QString::fromUtf8(fuzz::bytes(data, size));
    static_cast<void>(vavi::ColorParser::hex(text));
    const std::optional<RGBA> colour = vavi::ColorParser::parse(text);
    if (!colour)
        return 0;
    requireInRange(*colour);
    for (const QString &written : {vavi::ColorParser::hexString(*colour), vavi::ColorParser::rgbString(*colour),
                                   vavi::ColorParser::hslString(*colour)}) {
        const std::optional<RGBA> again = vavi::ColorParser::parse(written);
        fuzz::require(again.has_value());
        requireInRange(*again);
    }
    return 0;
}
