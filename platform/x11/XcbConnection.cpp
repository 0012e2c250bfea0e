#include "platform/x11/XcbConnection.h"

#include <xcb/xcb.h>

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

} // namespace platform
