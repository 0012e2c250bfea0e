#pragma once

#include "core/records/VaviTitle.h"
#include "kit/foundation/EnumNames.h"

#include <QString>

namespace vavi {

// How the panel pastes a stack of copies: one per paste keystroke, or joined into one text.
enum class VaviStackMode { onePerPaste, newLines, commas, spaces };

} // namespace vavi

template <>
struct kit::EnumNames<vavi::VaviStackMode> {
    static constexpr std::array<std::string_view, 4> names{"onePerPaste", "newLines", "commas", "spaces"};
    static constexpr std::array<std::string_view, 4> titles{"One per ⌘V", "New lines", "Commas", "Spaces"};
};
