#include "platform/x11/X11TaskbarEntry.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace platform {

namespace {

std::uint32_t internAtom(xcb_connection_t *connection, const char *name)
{
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : std::uint32_t(XCB_ATOM_NONE);
}

} // namespace

X11TaskbarEntry::X11TaskbarEntry(QByteArray displayName) : m_connection(displayName)
{
    if (!m_connection.isOpen())
        return;
    xcb_connection_t *c = m_connection.get();
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < m_connection.screenNumber() && screens.rem; ++i)
        xcb_screen_next(&screens);
    if (screens.rem)
        m_root = screens.data->root;
    m_state = internAtom(c, "_NET_WM_STATE");
    m_skipTaskbar = internAtom(c, "_NET_WM_STATE_SKIP_TASKBAR");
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
    return true;
}

} // namespace platform
