/*
 * Resets the shortcut settings through the engine, one field per write, so every other setting
 * keeps its value.
 */
#include "app/settings/window/SettingsActions.h"

#include "core/capture/engine/VaviEngine.h"

namespace app {

void restoreDefaultShortcuts(vavi::VaviEngine &engine)
{
    engine.updateSettings([](vavi::VaviSettings &settings) { settings.panel.trigger = vavi::VaviPanelTrigger::doubleCommand; });
    engine.updateSettings([](vavi::VaviSettings &settings) { settings.panel.fallback = vavi::VaviShortcut::panelDefault; });
    engine.updateSettings([](vavi::VaviSettings &settings) { settings.libraryShortcut = vavi::VaviShortcut::libraryDefault; });
    // An empty optional means no shortcut, the same state ShortcutRecording::clear() writes for
    // this slot.
    engine.updateSettings([](vavi::VaviSettings &settings) { settings.window.pauseShortcut.reset(); });
}

} // namespace app
