#pragma once

#include "platform/x11/XcbConnection.h"

#include <QByteArray>

#include <cstdint>

namespace platform {

// Keeps a window out of the taskbar, or lets it back in, through the EWMH state
// _NET_WM_STATE_SKIP_TASKBAR: a request to the window manager for a mapped window, which is what
// an application without a taskbar entry looks like on X11.
// Main thread only.
class X11TaskbarEntry {
public:
    enum class Entry { shown, skipped };

    // An empty display name means $DISPLAY.
    explicit X11TaskbarEntry(QByteArray displayName = {});

    // False when there is no display.
    bool set(std::uint32_t window, Entry entry);

private:
    XcbConnection m_connection;
    std::uint32_t m_root = 0;
    std::uint32_t m_state = 0;
    std::uint32_t m_skipTaskbar = 0;
};

} // namespace platform
