#pragma once

#include "kit/foundation/EnumNames.h"

namespace kit {

// A part of the machine that has a temperature.
enum class MacSensorPart { cpu, soc, gpu, battery };

template <>
struct EnumNames<MacSensorPart> {
    static constexpr std::array<std::string_view, 4> names{"cpu", "soc", "gpu", "battery"};
};

// The closed range of degrees Celsius that counts as a believable reading of a part.
struct MacSensorRange {
    double lowest = 0;
    double highest = 0;

    constexpr bool contains(double celsius) const { return celsius >= lowest && celsius <= highest; }
    friend constexpr bool operator==(MacSensorRange, MacSensorRange) = default;
};

constexpr MacSensorRange plausibleRange(MacSensorPart part)
{
    return part == MacSensorPart::battery ? MacSensorRange{1, 75} : MacSensorRange{10, 125};
}

} // namespace kit
