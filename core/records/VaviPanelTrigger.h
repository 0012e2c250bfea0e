#pragma once

#include "core/records/VaviShortcut.h"
#include "kit/foundation/EnumNames.h"

#include <QString>

#include <optional>

// The modifier whose double tap opens the panel, or none.
enum class VaviPanelTrigger { doubleCommand, doubleOption, doubleControl, doubleShift, off };

template <>
struct kit::EnumNames<VaviPanelTrigger> {
    static constexpr std::array<std::string_view, 5> names{"doubleCommand", "doubleOption", "doubleControl",
                                                           "doubleShift", "off"};
};

QString title(VaviPanelTrigger trigger);

// The one modifier bit the double-tap detector listens for; nothing for `off`.
std::optional<VaviShortcut::Modifiers> modifier(VaviPanelTrigger trigger);
