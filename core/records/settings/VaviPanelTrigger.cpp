/*
 * Translates a panel trigger into the one modifier flag it stands for; `off` gives an empty
 * optional.
 */
#include "core/records/settings/VaviPanelTrigger.h"

using namespace Qt::StringLiterals;

namespace vavi {

std::optional<VaviShortcut::Modifiers> modifier(VaviPanelTrigger trigger)
{
    switch (trigger) {
    case VaviPanelTrigger::doubleCommand: return VaviShortcut::Modifiers::command;
    case VaviPanelTrigger::doubleOption: return VaviShortcut::Modifiers::option;
    case VaviPanelTrigger::doubleControl: return VaviShortcut::Modifiers::control;
    case VaviPanelTrigger::doubleShift: return VaviShortcut::Modifiers::shift;
    case VaviPanelTrigger::off: return std::nullopt;
    }
    // Reached only by a value outside the enumerators, which then counts as `off`.
    return std::nullopt;
}

} // namespace vavi
