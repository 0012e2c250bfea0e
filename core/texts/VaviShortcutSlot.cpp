/*
 * Maps each shortcut slot to its value in the settings and to the phrase that messages use for it.
 */
#include "core/texts/VaviShortcutSlot.h"

using namespace Qt::StringLiterals;

namespace vavi {

std::optional<VaviShortcut> currentShortcut(VaviShortcutSlot slot, const VaviSettings &settings)
{
    switch (slot) {
    case VaviShortcutSlot::panel:
        return settings.panel.fallback;
    case VaviShortcutSlot::mainWindow:
        return settings.libraryShortcut;
    case VaviShortcutSlot::pause:
        return settings.window.pauseShortcut;
    }
    return std::nullopt;
}

QString description(VaviShortcutSlot slot)
{
    static const std::array<QString, 3> descriptions{u"opens the panel"_s, u"opens the main window"_s,
                                                     u"pauses saving copies"_s};
    // The texts follow the enum's order; the remainder keeps a value outside it within the array,
    // so 3 reads entry 0.
    return descriptions[static_cast<std::size_t>(slot) % descriptions.size()];
}

} // namespace vavi
