#pragma once

#include "platform/x11/XcbConnection.h"

#include <QByteArray>
#include <QList>
#include <QRect>

#include <cstdint>

namespace platform {

// What the floating panel's window needs of X11 beyond Qt: the EWMH states that keep it above
// other windows, out of the taskbar and the pager and on every desktop, and the shape that lets
// clicks in its transparent margins reach the windows below. The states are written as
// properties before each map, where the window manager reads them (it drops them when the
// window is withdrawn). Main thread only.
class X11PanelWindow {
public:
    // An empty display name means $DISPLAY.
    explicit X11PanelWindow(QByteArray displayName = {});

    // Whether a compositing manager runs on the screen, so a window with an alpha channel is
    // drawn blended with what is below.
    bool hasCompositor() const;

    // Writes _NET_WM_STATE (above, skip taskbar, skip pager) and _NET_WM_DESKTOP (all desktops)
    // on an unmapped window and waits until the server has them. False without a display.
    bool prepareForMap(std::uint32_t window);

    // Asks the window manager for the same states on a window it already manages: properties
    // written before the map may be replaced by the toolkit's own as it maps the window.
    bool requestStates(std::uint32_t window);

    // Whether the X server has the keyboard's focus on `window` now; false without a display.
    bool hasInputFocus(std::uint32_t window) const;

    // Only `rects` (window coordinates) take the pointer; elsewhere clicks fall through.
    bool setInputRegion(std::uint32_t window, const QList<QRect> &rects);

    // Sends what Qt's own connection holds, the map of a window above all: Qt sends it only
    // when its event loop next runs, and a window shown before a long piece of work should be
    // in the window manager's hands during it.
    static void sendToolkitRequests();

private:
    XcbConnection m_connection;
    std::uint32_t m_compositorSelection = 0;
    std::uint32_t m_state = 0;
    std::uint32_t m_above = 0;
    std::uint32_t m_skipTaskbar = 0;
    std::uint32_t m_skipPager = 0;
    std::uint32_t m_desktop = 0;
    bool m_hasXFixes = false;
};

} // namespace platform
