#pragma once

#include "app/shell/VaviAppIdentity.h"
#include "app/shell/VaviHotKeys.h"
#include "app/shell/VaviSystemFront.h"
#include "core/models/panel/VaviPanelFocus.h"
#include "core/capture/VaviPaster.h"
#include "kit/concurrency/Scheduler.h"
#include "kit/foundation/Clock.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/documents/common/SharedFolder.h"
#include "kit/files/UserDefaults.h"

#include <memory>

namespace kit {
class AccessibilityWatcher;
}

namespace platform {
class DesktopEntries;
class SystemPasteboard;
class X11FrontApps;
class XcbHotKeys;
class XInputModifierMonitor;
} // namespace platform

namespace vavi {
class VaviEngine;
}

namespace app {

// The long-lived objects of the running application, built once at launch in a fixed order and
// never replaced: the hot keys, the front-application services, the panel's focus keeper, the
// system clipboard (one object for the paster and the engine), the paster, the sealed store
// with its keyring key, the shared pins and the engine. Every window, menu handler and timer
// reaches the engine through it. Main thread only.
class VaviApp {
public:
    // What main already made; all references must outlive this object.
    // Who may be writing the history while this process starts.
    enum class HistoryWriters { onlyThisProcess, maybeOthers };

    struct Context {
        VaviAppIdentity identity;
        kit::SharedFolder sharedFolder;
        kit::NotificationCenter &center;
        // The application's own defaults domain (read by the pins import).
        kit::UserDefaults &ownDefaults;
        std::shared_ptr<kit::Clock> clock;
        // The one scheduler of the application, for everything done later.
        kit::Scheduler &scheduler;
        // May be null; a grant re-installs the double-tap watch.
        kit::AccessibilityWatcher *accessibility = nullptr;
        // Whether typing the paste chord is allowed, asked anew at every paste.
        vavi::VaviPaster::IsTrusted isTrusted;
        // Tells the panel from the application's other windows.
        VaviSystemFront::IsPanel isPanel;
        // Whether this process alone writes the history (it holds the single-instance claim), so
        // whatever writers left in its folders belongs to writers that are gone.
        HistoryWriters writers = HistoryWriters::maybeOthers;
    };

    // The seconds between bringing the target forward and typing the paste chord.
    static constexpr double pasteDelay = 0.12;

    explicit VaviApp(Context context);
    ~VaviApp();
    VaviApp(const VaviApp &) = delete;
    VaviApp &operator=(const VaviApp &) = delete;

    vavi::VaviEngine &engine() const { return *m_engine; }
    VaviHotKeys &hotKeys() const { return *m_hotKeys; }
    vavi::VaviPanelFocus &focus() const { return *m_focus; }
    vavi::VaviPaster &paster() const { return *m_paster; }
    // The running applications as the window manager lists them.
    const std::shared_ptr<platform::X11FrontApps> &frontApps() const { return m_apps; }
    platform::SystemPasteboard &pasteboard() const { return *m_pasteboard; }
    const VaviAppIdentity &identity() const { return m_identity; }
    // The installed applications' desktop entries, read in the background.
    platform::DesktopEntries &desktopEntries() const { return *m_entries; }

private:
    VaviAppIdentity m_identity;
    std::unique_ptr<platform::XcbHotKeys> m_keySource;
    std::unique_ptr<platform::XInputModifierMonitor> m_modifierSource;
    std::unique_ptr<VaviHotKeys> m_hotKeys;
    std::unique_ptr<platform::DesktopEntries> m_entries;
    std::shared_ptr<platform::X11FrontApps> m_apps;
    std::shared_ptr<VaviSystemFront> m_system;
    std::shared_ptr<vavi::VaviPanelFocus> m_focus;
    std::shared_ptr<platform::SystemPasteboard> m_pasteboard;
    std::shared_ptr<vavi::VaviPaster> m_paster;
    std::unique_ptr<vavi::VaviEngine> m_engine;
};

} // namespace app
