#pragma once

#include "platform/x11/XcbConnection.h"

#include <QProcess>
#include <QStringList>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <cstdlib>
#include <memory>

// Types on the test server through XTest as a user would, by xdotool's key names
// ("super+ctrl+v", "keydown ctrl", "sleep 0.03"). True when xdotool ran to its end.
inline bool xdotool(const QStringList &arguments)
{
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

// xdotool's steps for a double tap of `modifier` ("ctrl", "ctrl+shift"): 30 ms presses 60 ms
// apart, with `between` typed in the gap.
inline QStringList doubleTapSteps(const QString &modifier, const QStringList &between = {})
{
    const QStringList tap{QStringLiteral("keydown"), modifier, QStringLiteral("sleep"), QStringLiteral("0.03"),
                          QStringLiteral("keyup"), modifier};
    return tap + QStringList{QStringLiteral("sleep"), QStringLiteral("0.06")} + between + tap;
}

// The first key of the server's map that carries `keySym`; 0 when none does.
inline xcb_keycode_t keycodeOf(const platform::XcbConnection &connection, xcb_keysym_t keySym)
{
    const std::unique_ptr<xcb_key_symbols_t, decltype(&xcb_key_symbols_free)> symbols(
        xcb_key_symbols_alloc(connection.get()), &xcb_key_symbols_free);
    const std::unique_ptr<xcb_keycode_t, decltype(&std::free)> keycodes(
        xcb_key_symbols_get_keycode(symbols.get(), keySym), &std::free);
    return keycodes ? keycodes.get()[0] : 0;
}

// Grabs a key on the root window as another program would: 0 when the grab was taken, else
// the error that refused it.
inline int grabAsAnotherClient(const platform::XcbConnection &other, xcb_keycode_t keycode, std::uint16_t modifiers)
{
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(other.get())).data->root;
    const xcb_void_cookie_t cookie = xcb_grab_key_checked(other.get(), 1, root, modifiers, keycode,
                                                          XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    xcb_generic_error_t *error = xcb_request_check(other.get(), cookie);
    const int code = error ? error->error_code : 0;
    std::free(error);
    return code;
}

inline void ungrabAsAnotherClient(const platform::XcbConnection &other, xcb_keycode_t keycode, std::uint16_t modifiers)
{
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(other.get())).data->root;
    xcb_ungrab_key(other.get(), keycode, root, modifiers);
    // A round trip: the server has taken the ungrab once the answer comes.
    std::free(xcb_get_input_focus_reply(other.get(), xcb_get_input_focus(other.get()), nullptr));
}

// Whether another program could grab the key now; takes nothing for good.
inline int probeGrab(const platform::XcbConnection &other, xcb_keycode_t keycode, std::uint16_t modifiers)
{
    const int code = grabAsAnotherClient(other, keycode, modifiers);
    if (code == 0)
        ungrabAsAnotherClient(other, keycode, modifiers);
    return code;
}
