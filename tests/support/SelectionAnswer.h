#pragma once

#include <xcb/xcb.h>

// Tells the program that asked for a selection that its answer is in `property` of its window,
// or, with no property, that the owner refused; as an owner of the clipboard does once it has
// written the answer. For the tests' own clipboard owners.
inline void sendSelectionAnswer(xcb_connection_t *c, const xcb_selection_request_event_t &request, xcb_atom_t property)
{
    xcb_selection_notify_event_t notify{};
    notify.response_type = XCB_SELECTION_NOTIFY;
    notify.time = request.time;
    notify.requestor = request.requestor;
    notify.selection = request.selection;
    notify.target = request.target;
    notify.property = property;
    xcb_send_event(c, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&notify));
    xcb_flush(c);
}
