#pragma once

#include "core/records/settings/VaviSettings.h"
#include "core/records/settings/VaviShortcut.h"
#include "kit/foundation/EnumNames.h"

#include <QString>

#include <optional>

namespace vavi {

// The three global shortcuts the user records on the settings window's Shortcuts page.
enum class VaviShortcutSlot { panel, mainWindow, pause };

// The slot's shortcut in the settings; none when the user turned it off.
std::optional<VaviShortcut> currentShortcut(VaviShortcutSlot slot, const VaviSettings &settings);

// What the slot's shortcut does, as the recorder's messages name it ("opens the panel").
QString description(VaviShortcutSlot slot);

} // namespace vavi

template <>
struct kit::EnumNames<vavi::VaviShortcutSlot> {
    static constexpr std::array<std::string_view, 3> names{"panel", "mainWindow", "pause"};
};
