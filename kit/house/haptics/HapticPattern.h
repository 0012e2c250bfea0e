#pragma once

#include "kit/foundation/EnumNames.h"

namespace kit {

// The kinds of haptic feedback the kit asks for.
enum class HapticPattern { generic, alignment, levelChange };

template <>
struct EnumNames<HapticPattern> {
    static constexpr std::array<std::string_view, 3> names{"generic", "alignment", "levelChange"};
};

} // namespace kit
