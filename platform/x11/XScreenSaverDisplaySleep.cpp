#include "platform/x11/XScreenSaverDisplaySleep.h"

#include <xcb/screensaver.h>
#include <xcb/xcb.h>

#include <cstdlib>

namespace platform {

XScreenSaverDisplaySleep::XScreenSaverDisplaySleep(const QByteArray &displayName, QObject *parent)
    : QObject(parent), m_connection(displayName)
{
    if (!m_connection.isOpen())
        return;
    xcb_connection_t *connection = m_connection.get();
    const xcb_query_extension_reply_t *extension = xcb_get_extension_data(connection, &xcb_screensaver_id);
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!extension || !extension->present || !screen)
        return;
    m_firstEvent = extension->first_event;
    const xcb_void_cookie_t selected =
        xcb_screensaver_select_input_checked(connection, screen->root, XCB_SCREENSAVER_EVENT_NOTIFY_MASK);
    if (xcb_generic_error_t *error = xcb_request_check(connection, selected)) {
        std::free(error);
        return;
    }
    m_watch = std::make_unique<kit::ReadableWatch>(xcb_get_file_descriptor(connection), [this] { readEvents(); });
}

XScreenSaverDisplaySleep::~XScreenSaverDisplaySleep() = default;

void XScreenSaverDisplaySleep::readEvents()
{
    xcb_connection_t *connection = m_connection.get();
    while (xcb_generic_event_t *event = xcb_poll_for_event(connection)) {
        const std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> owned(event, &std::free);
        if ((event->response_type & 0x7f) != m_firstEvent + XCB_SCREENSAVER_NOTIFY)
            continue;
        const auto *notify = reinterpret_cast<const xcb_screensaver_notify_event_t *>(event);
        // A cycle tick of a running screen saver changes nothing.
        if (notify->state == XCB_SCREENSAVER_STATE_ON)
            m_observers.notify(Event::screensDidSleep);
        else if (notify->state == XCB_SCREENSAVER_STATE_OFF)
            m_observers.notify(Event::screensDidWake);
    }
    // A lost server never speaks again; stop watching its socket.
    if (xcb_connection_has_error(connection))
        m_watch->stop();
}

} // namespace platform
