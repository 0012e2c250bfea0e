/*
 * Reads the pointer from the X server over a borrowed connection. Both methods make a fresh query
 * on each call, so asking for the buttons and then the position describes two separate moments. A
 * closed connection and a failed query both give a null reply, which turns into the default
 * answer.
 */
#include "platform/x11/X11PointerButtons.h"

#include "platform/x11/XcbConnection.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace platform {

namespace {

struct FreePointerReply {
    void operator()(void *reply) const { std::free(reply); }
};

// One round trip: the pointer's state on the root window, or nothing without a display.
std::unique_ptr<xcb_query_pointer_reply_t, FreePointerReply> queryPointer(const XcbConnection &connection)
{
    if (!connection.isOpen())
        return nullptr;
    const xcb_query_pointer_cookie_t cookie = xcb_query_pointer(connection.get(), connection.rootWindow());
    return std::unique_ptr<xcb_query_pointer_reply_t, FreePointerReply>(xcb_query_pointer_reply(connection.get(), cookie, nullptr));
}

} // namespace

X11PointerButtons::X11PointerButtons(const XcbConnection &connection) : m_connection(connection) {}

bool X11PointerButtons::buttonsDown() const
{
    const auto reply = queryPointer(m_connection);
    // The mask also holds modifier keys, so only the button bits count: 0x0101, button 1 with
    // Shift, leaves 0x0100 and gives true, while Shift alone leaves 0.
    constexpr std::uint16_t anyButton = XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_2 | XCB_BUTTON_MASK_3 | XCB_BUTTON_MASK_4 |
                                        XCB_BUTTON_MASK_5;
    return reply && (reply->mask & anyButton) != 0;
}

QPoint X11PointerButtons::position() const
{
    const auto reply = queryPointer(m_connection);
    return reply ? QPoint(reply->root_x, reply->root_y) : QPoint();
}

} // namespace platform
