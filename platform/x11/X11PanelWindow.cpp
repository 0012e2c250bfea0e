/*
 * Speaks to the X server and the window manager about a window given by its id, on a connection
 * apart from Qt's. The constructor interns the atoms and settles the XFixes version once, and the
 * other methods rely on both. prepareForMap writes properties before the window is mapped and
 * requestStates sends messages once it is managed, so together they cover both sides of the map.
 * Requests on two connections have no order between them unless one side is synced first.
 */
#include "platform/x11/X11PanelWindow.h"

#include <QGuiApplication>

#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace platform {

namespace {

// The SHAPE extension's kind of the input shape, which XFixes sets.
constexpr std::uint8_t inputShapeKind = 2;

} // namespace

X11PanelWindow::X11PanelWindow(QByteArray displayName) : m_connection(displayName)
{
    // Without a display the atoms stay 0 and m_hasXFixes stays false; the methods that use this
    // connection check isOpen before they send anything.
    if (!m_connection.isOpen())
        return;
    xcb_connection_t *c = m_connection.get();
    // The selection is named per screen, so screen 0 gives _NET_WM_CM_S0. A compositing manager
    // owns it for as long as it runs.
    m_compositorSelection = m_connection.atom(("_NET_WM_CM_S" + std::to_string(m_connection.screenNumber())).c_str());
    m_state = m_connection.atom("_NET_WM_STATE");
    m_above = m_connection.atom("_NET_WM_STATE_ABOVE");
    m_skipTaskbar = m_connection.atom("_NET_WM_STATE_SKIP_TASKBAR");
    m_skipPager = m_connection.atom("_NET_WM_STATE_SKIP_PAGER");
    m_desktop = m_connection.atom("_NET_WM_DESKTOP");
    // Input shapes need XFixes 2 or later; the server must hear the version before any request.
    const xcb_query_extension_reply_t *xfixes = xcb_get_extension_data(c, &xcb_xfixes_id);
    if (xfixes && xfixes->present) {
        std::unique_ptr<xcb_xfixes_query_version_reply_t, decltype(&std::free)> version(
            xcb_xfixes_query_version_reply(c, xcb_xfixes_query_version(c, 5, 0), nullptr), &std::free);
        // The server answers with a version no higher than the 5.0 asked for. An answer of 1.x, or
        // none, makes setInputRegion return false.
        m_hasXFixes = version && version->major_version >= 2;
    }
}

bool X11PanelWindow::hasCompositor() const
{
    if (!m_connection.isOpen() || !m_compositorSelection)
        return false;
    xcb_connection_t *c = m_connection.get();
    std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> reply(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, m_compositorSelection), nullptr), &std::free);
    return reply && reply->owner != XCB_WINDOW_NONE;
}

bool X11PanelWindow::prepareForMap(std::uint32_t window)
{
    if (!m_connection.isOpen() || !window)
        return false;
    xcb_connection_t *c = m_connection.get();
    const std::uint32_t states[] = {m_above, m_skipTaskbar, m_skipPager};
    // Replacing discards whatever states the property held, which suits a window not yet mapped.
    // Once it is managed, the window manager keeps this list, and changes go through
    // requestStates.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, m_state, XCB_ATOM_ATOM, 32, 3, states);
    const std::uint32_t everyDesktop = 0xFFFFFFFF;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, m_desktop, XCB_ATOM_CARDINAL, 32, 1, &everyDesktop);
    // Qt maps the window on its own connection: the properties must be in place first.
    m_connection.sync();
    return true;
}

bool X11PanelWindow::requestStates(std::uint32_t window)
{
    const std::uint32_t root = m_connection.rootWindow();
    if (!m_connection.isOpen() || !window || !root)
        return false;
    // EWMH requests go to the root window with the two substructure masks, which is how a window
    // manager receives them; message.window names the window that is meant.
    const auto send = [&](std::uint32_t type, std::array<std::uint32_t, 5> data) {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = type;
        std::copy(data.begin(), data.end(), message.data.data32);
        xcb_send_event(m_connection.get(), 0, root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char *>(&message));
    };
    // 1 adds a state; the last field says the request comes from an ordinary application.
    send(m_state, {1, m_skipTaskbar, m_skipPager, 1, 0});
    // One message has room for two states, so the third needs a message of its own.
    send(m_state, {1, m_above, 0, 1, 0});
    // The fields differ for _NET_WM_DESKTOP: the desktop comes first, here the value for all of
    // them, and the source 1 second.
    send(m_desktop, {0xFFFFFFFF, 1, 0, 0, 0});
    xcb_flush(m_connection.get());
    // True means the requests were sent, not that the window manager granted them.
    return true;
}

void X11PanelWindow::sendToolkitRequests()
{
    // The native interface is null when Qt runs on another platform plugin, and then there is
    // nothing to flush.
    if (const auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr)
        xcb_flush(x11->connection());
}

bool X11PanelWindow::hasInputFocus(std::uint32_t window) const
{
    if (!m_connection.isOpen() || !window)
        return false;
    xcb_connection_t *c = m_connection.get();
    const std::unique_ptr<xcb_get_input_focus_reply_t, decltype(&std::free)> reply(
        xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr), &std::free);
    // Only an exact match counts: focus on a child of the window gives false.
    return reply && reply->focus == window;
}

bool X11PanelWindow::setInputRegion(std::uint32_t window, const QList<QRect> &rects)
{
    if (!m_connection.isOpen() || !window || !m_hasXFixes)
        return false;
    xcb_connection_t *c = m_connection.get();
    std::vector<xcb_rectangle_t> list;
    list.reserve(static_cast<std::size_t>(rects.size()));
    for (const QRect &rect : rects) {
        // The protocol carries positions as signed and sizes as unsigned 16-bit numbers, so x and
        // y must lie within -32768 to 32767 and sizes within 0 to 65535.
        list.push_back({static_cast<std::int16_t>(rect.x()), static_cast<std::int16_t>(rect.y()),
                        static_cast<std::uint16_t>(rect.width()), static_cast<std::uint16_t>(rect.height())});
    }
    const xcb_xfixes_region_t region = xcb_generate_id(c);
    // An empty list makes an empty region, and the window then takes no pointer input at all.
    xcb_xfixes_create_region(c, region, static_cast<std::uint32_t>(list.size()), list.data());
    xcb_xfixes_set_window_shape_region(c, window, inputShapeKind, 0, 0, region);
    // The window keeps its own copy of the shape, so the region can go at once.
    xcb_xfixes_destroy_region(c, region);
    xcb_flush(c);
    return true;
}

} // namespace platform
