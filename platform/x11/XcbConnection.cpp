#include "platform/x11/XcbConnection.h"

#include <xcb/xcb.h>

#include <cstdlib>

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

void XcbConnection::sync() const
{
    if (isOpen())
        std::free(xcb_get_input_focus_reply(m_connection.get(), xcb_get_input_focus(m_connection.get()), nullptr));
}

} // namespace platform
