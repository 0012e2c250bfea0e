/*
 * Interns names as atoms, which callers can pass to setText() as property or type.
 */
#pragma once

// Property writing shared by the X11 helper programs.
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

inline xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    // The 0 makes the server create an unknown name; a failed request leaves reply null.
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return value;
}

inline void setText(xcb_connection_t *c, xcb_window_t window, xcb_atom_t property, xcb_atom_t type, const std::string &text)
{
    // Only queues the request, so the caller must flush; no terminating zero is sent.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, property, type, 8, std::uint32_t(text.size()), text.data());
}
