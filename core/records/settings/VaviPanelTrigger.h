#pragma once

#include "core/records/settings/VaviShortcut.h"
#include "core/records/VaviTitle.h"
#include "kit/foundation/EnumNames.h"

#include <QString>

#include <optional>

namespace vavi {

// The modifier whose double tap opens the panel, or none.
enum class VaviPanelTrigger { doubleCommand, doubleOption, doubleControl, doubleShift, off };

} // namespace vavi

template <>
struct kit::EnumNames<vavi::VaviPanelTrigger> {
    static constexpr std::array<std::string_view, 5> names{"doubleCommand", "doubleOption", "doubleControl",
                                                           "doubleShift", "off"};
    static constexpr std::array<std::string_view, 5> titles{"Double-tap ⌘", "Double-tap ⌥", "Double-tap ⌃", "Double-tap ⇧", "Off"};
};

namespace vavi {

// The one modifier bit the double-tap detector listens for; nothing for `off`.
std::optional<VaviShortcut::Modifiers> modifier(VaviPanelTrigger trigger);

} // namespace vavi
