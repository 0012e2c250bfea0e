#include "platform/x11/X11ActivationWatch.h"

#include <xcb/xcb.h>

#include <cstdlib>

namespace platform {

X11ActivationWatch::X11ActivationWatch(Handler changed, const QByteArray &displayName, QObject *parent)
    : QObject(parent), m_changed(std::move(changed)), m_connection(displayName)
{
    if (!m_connection.isOpen())
        return;
    xcb_connection_t *connection = m_connection.get();
    m_activeAtom = m_connection.atom("_NET_ACTIVE_WINDOW");
    // Event masks are kept per client, so this connection's own mask disturbs no one else's.
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    const xcb_void_cookie_t selected =
        xcb_change_window_attributes_checked(connection, m_connection.rootWindow(), XCB_CW_EVENT_MASK, &mask);
    if (xcb_generic_error_t *error = xcb_request_check(connection, selected)) {
        std::free(error);
        return;
    }
    m_watch = std::make_unique<kit::ReadableWatch>(xcb_get_file_descriptor(connection), [this] { readEvents(); });
}

X11ActivationWatch::~X11ActivationWatch() = default;

void X11ActivationWatch::readEvents()
{
    xcb_connection_t *connection = m_connection.get();
    bool changed = false;
    while (xcb_generic_event_t *event = xcb_poll_for_event(connection)) {
        const std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> owned(event, &std::free);
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            continue;
        const auto *notify = reinterpret_cast<const xcb_property_notify_event_t *>(event);
        changed = changed || notify->atom == m_activeAtom;
    }
    // A lost server never speaks again; stop watching its socket.
    if (xcb_connection_has_error(connection))
        m_watch->stop();
    // A burst of announcements read at once is one change: the handler reads the front anew.
    if (changed && m_changed)
        m_changed();
}

} // namespace platform
