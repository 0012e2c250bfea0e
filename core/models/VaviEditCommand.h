#pragma once

#include "kit/foundation/EnumNames.h"

namespace vavi {

// A standard editing action the panel window sends to its focused text field.
enum class VaviEditCommand { cut, copy, paste, selectAll, undo, redo };

} // namespace vavi

template <>
struct kit::EnumNames<vavi::VaviEditCommand> {
    static constexpr std::array<std::string_view, 6> names{"cut", "copy", "paste", "selectAll", "undo", "redo"};
};
