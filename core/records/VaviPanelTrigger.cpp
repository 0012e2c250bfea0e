#include "core/records/VaviPanelTrigger.h"

using namespace Qt::StringLiterals;

namespace vavi {

QString title(VaviPanelTrigger trigger)
{
    switch (trigger) {
    case VaviPanelTrigger::doubleCommand: return u"Double-tap ⌘"_s;
    case VaviPanelTrigger::doubleOption: return u"Double-tap ⌥"_s;
    case VaviPanelTrigger::doubleControl: return u"Double-tap ⌃"_s;
    case VaviPanelTrigger::doubleShift: return u"Double-tap ⇧"_s;
    case VaviPanelTrigger::off: return u"Off"_s;
    }
    return {};
}

std::optional<VaviShortcut::Modifiers> modifier(VaviPanelTrigger trigger)
{
    switch (trigger) {
    case VaviPanelTrigger::doubleCommand: return VaviShortcut::Modifiers::command;
    case VaviPanelTrigger::doubleOption: return VaviShortcut::Modifiers::option;
    case VaviPanelTrigger::doubleControl: return VaviShortcut::Modifiers::control;
    case VaviPanelTrigger::doubleShift: return VaviShortcut::Modifiers::shift;
    case VaviPanelTrigger::off: return std::nullopt;
    }
    return std::nullopt;
}

} // namespace vavi
