#include "platform/x11/XcbConnection.h"

#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace platform {

void XcbConnection::Close::operator()(xcb_connection_t *connection) const
{
    xcb_disconnect(connection);
}

XcbConnection::XcbConnection(const QByteArray &displayName)
    : m_connection(xcb_connect(displayName.isEmpty() ? nullptr : displayName.constData(), &m_screenNumber))
{
}

bool XcbConnection::isOpen() const
{
    return m_connection && xcb_connection_has_error(m_connection.get()) == 0;
}

std::optional<std::uint8_t> XcbConnection::rawInputOpcode() const
{
    if (!isOpen())
        return std::nullopt;
    xcb_connection_t *connection = get();
    const xcb_query_extension_reply_t *extension = xcb_get_extension_data(connection, &xcb_input_id);
    if (!extension || !extension->present)
        return std::nullopt;
    const std::unique_ptr<xcb_input_xi_query_version_reply_t, decltype(&std::free)> version(
        xcb_input_xi_query_version_reply(connection, xcb_input_xi_query_version(connection, 2, 2), nullptr), &std::free);
    if (!version || version->major_version < 2)
        return std::nullopt;
    return extension->major_opcode;
}

std::uint32_t XcbConnection::rootWindow() const
{
    if (!isOpen())
        return 0;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(m_connection.get()));
    for (int i = 0; i < m_screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    return screens.rem ? screens.data->root : 0;
}

std::uint32_t XcbConnection::atom(const char *name) const
{
    if (!isOpen())
        return XCB_ATOM_NONE;
    xcb_connection_t *c = m_connection.get();
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(xcb_intern_atom_reply(c, cookie, nullptr),
                                                                         &std::free);
    return reply ? reply->atom : std::uint32_t(XCB_ATOM_NONE);
}

void XcbConnection::sync() const
{
    if (isOpen())
        std::free(xcb_get_input_focus_reply(m_connection.get(), xcb_get_input_focus(m_connection.get()), nullptr));
}

} // namespace platform
