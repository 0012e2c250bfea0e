#pragma once

#include "core/models/VaviModifierTap.h"
#include "core/records/settings/VaviPanelTrigger.h"
#include "core/records/settings/VaviSettings.h"
#include "core/records/settings/VaviShortcut.h"
#include "platform/HotKeys.h"
#include "platform/ModifierMonitor.h"

#include <QMetaObject>

#include <functional>
#include <map>
#include <optional>

namespace kit {
class AccessibilityWatcher;
}

namespace app {

// Every way to reach the program from anywhere: the panel, library and pause shortcuts, and
// the double tap of a modifier that opens the panel. Each ends in `onPress`. Main thread only.
class VaviHotKeys {
public:
    enum class Which { panel = 0, library = 1, pause = 2 };
    using Status = std::map<Which, qint32>;

    // Called for every trigger.
    std::function<void(Which)> onPress;

    // A grant of Accessibility re-installs the double-tap watch, as the first `apply` arranges;
    // `accessibility` may be null.
    VaviHotKeys(platform::HotKeys &keys, platform::ModifierMonitor &monitor,
                kit::AccessibilityWatcher *accessibility = nullptr);
    ~VaviHotKeys();
    VaviHotKeys(const VaviHotKeys &) = delete;
    VaviHotKeys &operator=(const VaviHotKeys &) = delete;

    // Replaces every shortcut and the double-tap trigger with what `settings` asks for.
    void apply(const vavi::VaviSettings &settings);
    // Ends every shortcut and the double-tap watch; while a shortcut is recorded nothing may fire.
    void unregisterAll();
    // A shortcut without ⌘, ⌥ or ⌃ would steal typing: it is not grabbed and leaves no status.
    void registerKey(Which which, const vavi::VaviShortcut &shortcut);
    void installTapMonitors();
    void removeTapMonitors();
    void handle(const platform::ModifierMonitor::Event &event);
    // The trigger numbered `id` (its `Which` plus 1) fired; other numbers are not ours.
    void fire(qint64 id);

    // The result of the last grab of each shortcut: 0 when held, else why not.
    const Status &status() const { return m_status; }
    bool isRegistered(Which which) const { return m_refs.contains(which); }
    vavi::VaviPanelTrigger trigger() const { return m_trigger; }
    int tapMonitorCount() const { return static_cast<int>(m_tapMonitors.size()); }
    const vavi::VaviModifierTap &tap() const { return m_tap; }
    // A key went to the panel: a modifier pressed before it no longer starts a double tap.
    void resetTap() { m_tap.reset(); }
    // The keyboard and mouse watch the double tap reads; the panel watches clicks through it.
    platform::ModifierMonitor &modifierMonitor() const { return m_monitor; }

private:
    platform::HotKeys &m_keys;
    platform::ModifierMonitor &m_monitor;
    kit::AccessibilityWatcher *m_accessibility;
    Status m_status;
    std::map<Which, platform::HotKeys::Grab> m_refs;
    vavi::VaviModifierTap m_tap{vavi::VaviShortcut::Modifiers::command, 0.25, 0.3};
    vavi::VaviPanelTrigger m_trigger = vavi::VaviPanelTrigger::off;
    std::vector<platform::ModifierMonitor::Watch> m_tapMonitors;
    std::optional<QMetaObject::Connection> m_accessWatch;
};

} // namespace app
