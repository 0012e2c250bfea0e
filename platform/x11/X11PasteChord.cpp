#include "platform/x11/X11PasteChord.h"

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

#include <QList>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>

namespace platform {

namespace {

constexpr xcb_keysym_t controlLeft = 0xffe3;
constexpr xcb_keysym_t letterV = 0x0076;
// Where the V key sits in the keycode set every X server on Linux uses (evdev), for a keyboard
// map without a "v" (a layout for another script may put it only on a shifted level or nowhere).
constexpr xcb_keycode_t evdevV = 55;
constexpr xcb_keycode_t evdevControlLeft = 37;

// Keys whose state is a lock, not a hold: releasing them would not undo what they do and pressing
// one again would toggle it.
constexpr std::array<xcb_keysym_t, 7> lockKeys{
    0xffe5, // Caps_Lock
    0xffe6, // Shift_Lock
    0xff7f, // Num_Lock
    0xff14, // Scroll_Lock
    0xfe01, // ISO_Lock
    0xfe04, // ISO_Level3_Lock
    0xfe13, // ISO_Level5_Lock
};
constexpr int lockModifierRow = 1;  // the Lock row of the modifier map
constexpr int controlModifierRow = 2;

struct FreeKeySymbols {
    void operator()(xcb_key_symbols_t *symbols) const { xcb_key_symbols_free(symbols); }
};

template <typename T>
std::unique_ptr<T, decltype(&std::free)> reply(T *value)
{
    return {value, &std::free};
}

bool isLockKey(xcb_key_symbols_t *symbols, xcb_keycode_t keycode)
{
    for (int column = 0; column < 4; ++column) {
        const xcb_keysym_t keysym = xcb_key_symbols_get_keysym(symbols, keycode, column);
        if (std::find(lockKeys.begin(), lockKeys.end(), keysym) != lockKeys.end())
            return true;
    }
    return false;
}

// The first keycode that carries `keysym` in the current map.
std::optional<xcb_keycode_t> keycodeOf(xcb_key_symbols_t *symbols, xcb_keysym_t keysym)
{
    const auto keycodes = reply(xcb_key_symbols_get_keycode(symbols, keysym));
    if (!keycodes || keycodes.get()[0] == XCB_NO_SYMBOL)
        return std::nullopt;
    return keycodes.get()[0];
}

// Ungrabs the server on every way out.
class ServerGrab {
public:
    explicit ServerGrab(xcb_connection_t *connection) : m_connection(connection) { xcb_grab_server(m_connection); }
    ~ServerGrab()
    {
        xcb_ungrab_server(m_connection);
        xcb_flush(m_connection);
    }
    ServerGrab(const ServerGrab &) = delete;
    ServerGrab &operator=(const ServerGrab &) = delete;

private:
    xcb_connection_t *m_connection;
};

} // namespace

X11PasteChord::X11PasteChord(QByteArray displayName) : m_windows(std::move(displayName)) {}

X11PasteChord::Result X11PasteChord::typeInto(qint32 pid)
{
    xcb_connection_t *c = m_windows.connection();
    if (!c)
        return Result::unavailable;
    const xcb_query_extension_reply_t *xtest = xcb_get_extension_data(c, &xcb_test_id);
    if (!xtest || !xtest->present)
        return Result::unavailable;

    const ServerGrab grab(c);
    const std::optional<std::uint32_t> active = m_windows.activeWindow();
    if (!active || pid <= 0)
        return Result::focusMoved;
    const QList<X11WindowFacts> facts = m_windows.facts({*active});
    if (facts.isEmpty() || facts.front().pid != pid || !m_windows.focusIsWithin(*active))
        return Result::focusMoved;

    const std::unique_ptr<xcb_key_symbols_t, FreeKeySymbols> symbols(xcb_key_symbols_alloc(c));
    if (!symbols)
        return Result::unavailable;
    const xcb_query_keymap_cookie_t keymapCookie = xcb_query_keymap(c);
    const xcb_get_modifier_mapping_cookie_t modifiersCookie = xcb_get_modifier_mapping(c);
    const auto keymap = reply(xcb_query_keymap_reply(c, keymapCookie, nullptr));
    const auto modifiers = reply(xcb_get_modifier_mapping_reply(c, modifiersCookie, nullptr));
    if (!keymap || !modifiers)
        return Result::unavailable;

    const auto send = [c](std::uint8_t type, xcb_keycode_t keycode) {
        xcb_test_fake_input(c, type, keycode, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, XCB_NONE);
    };
    const int perRow = modifiers->keycodes_per_modifier;
    const xcb_keycode_t *modifierKeys = xcb_get_modifier_mapping_keycodes(modifiers.get());
    QList<xcb_keycode_t> released;
    for (int row = 0; row < 8; ++row) {
        if (row == lockModifierRow)
            continue;
        for (int i = 0; i < perRow; ++i) {
            const xcb_keycode_t keycode = modifierKeys[row * perRow + i];
            const bool down = keycode != 0 && (keymap->keys[keycode / 8] & (1u << (keycode % 8))) != 0;
            if (!down || released.contains(keycode) || isLockKey(symbols.get(), keycode))
                continue;
            send(XCB_KEY_RELEASE, keycode);
            released.append(keycode);
        }
    }

    std::optional<xcb_keycode_t> control = keycodeOf(symbols.get(), controlLeft);
    for (int i = 0; !control && i < perRow; ++i) {
        if (const xcb_keycode_t keycode = modifierKeys[controlModifierRow * perRow + i])
            control = keycode;
    }
    const xcb_keycode_t controlKey = control.value_or(evdevControlLeft);
    const xcb_keycode_t vKey = keycodeOf(symbols.get(), letterV).value_or(evdevV);
    send(XCB_KEY_PRESS, controlKey);
    send(XCB_KEY_PRESS, vKey);
    send(XCB_KEY_RELEASE, vKey);
    send(XCB_KEY_RELEASE, controlKey);

    // A round trip, so that a connection that died on the way is noticed here.
    const auto sync = reply(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    return sync ? Result::typed : Result::unavailable;
}

} // namespace platform
