/*
 * Asks the window manager to add or remove the skip-taskbar state of a window. The constructor
 * looks up the root window and the atoms once, and each call to set fills one client message from
 * them and sends it to the root. The window's property is not written here; changing it is left to
 * the window manager.
 */
#include "platform/x11/X11TaskbarEntry.h"

#include <xcb/xcb.h>

namespace platform {

X11TaskbarEntry::X11TaskbarEntry(QByteArray displayName) : m_connection(displayName)
{
    m_root = m_connection.rootWindow();
    m_state = m_connection.atom("_NET_WM_STATE");
    m_skipTaskbar = m_connection.atom("_NET_WM_STATE_SKIP_TASKBAR");
}

bool X11TaskbarEntry::set(std::uint32_t window, Entry entry)
{
    if (!m_connection.isOpen() || !m_root || !window)
        return false;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = m_state;
    // 1 adds the state, 0 removes it; no second state; the source 1 is an ordinary application.
    message.data.data32[0] = entry == Entry::skipped ? 1 : 0;
    message.data.data32[1] = m_skipTaskbar;
    message.data.data32[2] = 0;
    message.data.data32[3] = 1;
    xcb_send_event(m_connection.get(), 0, m_root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&message));
    xcb_flush(m_connection.get());
    // The message has been sent; whether it was honoured is not known.
    return true;
}

} // namespace platform
