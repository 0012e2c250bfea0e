#pragma once

#include "platform/x11/XcbConnection.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <vector>

// Keycodes the virtual server's keyboard leaves without any keysym.
inline std::vector<xcb_keycode_t> spareKeycodes()
{
    return {93, 97, 103, 120, 132, 149, 154, 168};
}

// Puts keysyms on spare keys of the server's keyboard, one each, and takes them off again when
// it ends, so that tests can use keys a PC keyboard lacks and change the map under a program.
class KeyboardMapping {
public:
    KeyboardMapping(const platform::XcbConnection &connection, std::vector<xcb_keycode_t> keycodes,
                    const std::vector<xcb_keysym_t> &keySyms)
        : m_connection(connection.get()), m_keycodes(std::move(keycodes))
    {
        m_installed = m_keycodes.size() >= keySyms.size();
        for (std::size_t i = 0; i < keySyms.size() && m_installed; ++i)
            m_installed = set(m_keycodes[i], keySyms[i]);
        m_keycodes.resize(std::min(m_keycodes.size(), keySyms.size()));
    }
    ~KeyboardMapping()
    {
        for (const xcb_keycode_t keycode : m_keycodes)
            set(keycode, XCB_NO_SYMBOL);
    }
    KeyboardMapping(const KeyboardMapping &) = delete;
    KeyboardMapping &operator=(const KeyboardMapping &) = delete;

    bool isInstalled() const { return m_installed; }

    // Waits until the server has taken the change.
    bool set(xcb_keycode_t keycode, xcb_keysym_t keySym) const
    {
        const xcb_void_cookie_t cookie = xcb_change_keyboard_mapping_checked(m_connection, 1, keycode, 1, &keySym);
        xcb_generic_error_t *error = xcb_request_check(m_connection, cookie);
        std::free(error);
        return error == nullptr;
    }

private:
    xcb_connection_t *m_connection;
    std::vector<xcb_keycode_t> m_keycodes;
    bool m_installed = false;
};
