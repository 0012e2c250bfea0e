#pragma once

#include "kit/foundation/EnumNames.h"

namespace kit {

// The two appearances every House colour has a value for.
enum class HouseScheme { light, dark };

template <>
struct EnumNames<HouseScheme> {
    static constexpr std::array<std::string_view, 2> names{"light", "dark"};
};

} // namespace kit
