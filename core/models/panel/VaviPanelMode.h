#pragma once

#include "kit/foundation/EnumNames.h"

namespace vavi {

// What the panel shows: the history to paste from, or the action list of the selected copy.
// Declared apart from the panel model so that the key router builds without it.
enum class VaviPanelMode { browse, actions };

} // namespace vavi

template <>
struct kit::EnumNames<vavi::VaviPanelMode> {
    static constexpr std::array<std::string_view, 2> names{"browse", "actions"};
};
