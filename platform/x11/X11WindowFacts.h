#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace platform {

// What the window manager and the client tell about one top-level window, read in one batch.
// A window that has gone, or a property of the wrong type or size, reads as absent.
struct X11WindowFacts {
    enum class Type { normal, desktop, other };

    std::uint32_t window = 0;
    // From _NET_WM_PID; absent when the client runs on another host (WM_CLIENT_MACHINE).
    std::optional<qint32> pid;
    // The two halves of WM_CLASS.
    std::optional<QString> instanceName;
    std::optional<QString> className;
    // The desktop-entry id the client names itself (_GTK_APPLICATION_ID, _KDE_NET_WM_DESKTOP_FILE).
    std::optional<QString> desktopEntryID;
    // The first type this program tells apart; a window without a type counts as normal.
    Type type = Type::normal;
    // Minimised or otherwise not shown (_NET_WM_STATE_HIDDEN).
    bool hidden = false;
    // Kept out of task bars: the window of a helper or accessory, not of an application the
    // user switches to.
    bool skipsTaskbar = false;

    friend bool operator==(const X11WindowFacts &, const X11WindowFacts &) = default;
};

} // namespace platform
