/*
 * Injects a press and release of the play key through XTest. The connection is kept between calls
 * and replaced when it is found closed. Every check comes before the first key event, so a false
 * result means that no key was sent.
 */
#include "platform/x11/X11PlayKey.h"

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

#include <cstdlib>
#include <memory>

namespace platform {

X11PlayKey::X11PlayKey(QByteArray displayName) : m_displayName(std::move(displayName)) {}

X11PlayKey::~X11PlayKey() = default;

bool X11PlayKey::press()
{
    if (!m_connection || !m_connection->isOpen())
        m_connection.emplace(m_displayName);
    if (!m_connection->isOpen())
        return false;
    xcb_connection_t *c = m_connection->get();
    const xcb_query_extension_reply_t *extension = xcb_get_extension_data(c, &xcb_test_id);
    if (!extension || !extension->present)
        return false;
    // The map is read each time: the user may change the layout while we run.
    const std::unique_ptr<xcb_key_symbols_t, decltype(&xcb_key_symbols_free)> symbols(xcb_key_symbols_alloc(c),
                                                                                     &xcb_key_symbols_free);
    if (!symbols)
        return false;
    const std::unique_ptr<xcb_keycode_t, decltype(&std::free)> keycodes(
        xcb_key_symbols_get_keycode(symbols.get(), playKeysym), &std::free);
    // The keycode list ends with XCB_NO_SYMBOL, so finding it in first place means that no key
    // carries the keysym. If several do, the first is used.
    if (!keycodes || keycodes.get()[0] == XCB_NO_SYMBOL)
        return false;
    const xcb_keycode_t keycode = keycodes.get()[0];
    xcb_test_fake_input(c, XCB_KEY_PRESS, keycode, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, XCB_NONE);
    xcb_test_fake_input(c, XCB_KEY_RELEASE, keycode, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, XCB_NONE);
    m_connection->sync();
    // True does not tell whether anything reacted to the key.
    return true;
}

} // namespace platform
