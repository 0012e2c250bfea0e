#pragma once

#include "kit/foundation/EnumNames.h"

namespace kit {

// How a widget colours a temperature.
enum class MacTemperatureLevel { normal, warm, hot };

template <>
struct EnumNames<MacTemperatureLevel> {
    static constexpr std::array<std::string_view, 3> names{"normal", "warm", "hot"};
};

} // namespace kit
