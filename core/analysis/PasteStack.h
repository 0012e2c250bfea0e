#pragma once

#include "core/records/VaviStackMode.h"
#include "kit/foundation/EnumNames.h"

#include <optional>

namespace vavi {

// The copies stacked in the panel to be pasted together.
struct PasteStack {
    // How the texts of a stack are joined into one paste.
    enum class Separator { newLine, comma, space };
};

// The joiner of the stack's texts under a stack mode; nothing when each paste takes the next
// copy.
std::optional<PasteStack::Separator> separator(VaviStackMode mode);

} // namespace vavi

template <>
struct kit::EnumNames<vavi::PasteStack::Separator> {
    static constexpr std::array<std::string_view, 3> names{"newLine", "comma", "space"};
};
