#pragma once

#include "kit/foundation/EnumNames.h"

namespace kit {

// What the top-applications list is ordered by.
enum class TopAppsSort { cpu, memory };

template <>
struct EnumNames<TopAppsSort> {
    static constexpr std::array<std::string_view, 2> names{"cpu", "memory"};
    static constexpr std::array<std::string_view, 2> titles{"CPU", "Memory"};
};

} // namespace kit
