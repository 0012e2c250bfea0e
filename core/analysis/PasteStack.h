#pragma once

#include "kit/foundation/EnumNames.h"

namespace vavi {

// The copies stacked in the panel to be pasted together.
struct PasteStack {
    // How the texts of a stack are joined into one paste.
    enum class Separator { newLine, comma, space };
};

} // namespace vavi

template <>
struct kit::EnumNames<vavi::PasteStack::Separator> {
    static constexpr std::array<std::string_view, 3> names{"newLine", "comma", "space"};
};

