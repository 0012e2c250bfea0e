#pragma once

#include "core/capture/VaviTargetApp.h"
#include "platform/desktop/DesktopEntryIndex.h"
#include "platform/x11/EwmhWindows.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace platform {

// Running applications as the window manager lists them: which one is in front, which one lies
// behind a given process, and bringing one forward. An application is known by its windows'
// process id; its identifier and name come from its desktop entry, else from its window class.
// Main thread only; every answer is read from the server when asked.
class X11FrontApps {
public:
    // The current desktop-entry index, asked for at every naming.
    using Entries = std::function<std::shared_ptr<const DesktopEntryIndex>()>;

    // An empty display name means $DISPLAY.
    explicit X11FrontApps(Entries entries, QByteArray displayName = {});

    // The application of the active window; none when no window is active or its process is
    // not known (a client on another host, or one that does not say).
    std::optional<vavi::VaviTargetApp> frontmost();
    // The process of the active window.
    std::optional<qint32> frontmostPID();
    // From the top: the first ordinary, shown, task-bar window of another running process, else
    // the owner of the desktop window; none when there is neither.
    std::optional<vavi::VaviTargetApp> appBehind(qint32 ownPID);
    // Asks the window manager to activate the topmost window of this running process, a shown
    // one before a minimised one; false when the process has ended or has no window.
    bool activate(qint32 pid);
    // Asks the window manager to activate this window.
    bool activateWindow(std::uint32_t window) { return m_windows.requestActivation(window); }

    // Names the application of a window whose process is known.
    vavi::VaviTargetApp appOf(qint32 pid, const X11WindowFacts &facts) const;

private:
    Entries m_entries;
    EwmhWindows m_windows;
};

} // namespace platform
