#pragma once

#include "kit/foundation/EnumNames.h"

namespace kit {

// How see-through a glass surface is: `regular` is frosted and more opaque, `clear` lets more
// of what lies behind show.
enum class GlassClarity { regular, clear };

template <>
struct EnumNames<GlassClarity> {
    static constexpr std::array<std::string_view, 2> names{"regular", "clear"};
};

} // namespace kit
