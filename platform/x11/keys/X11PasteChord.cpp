#include "platform/x11/keys/X11PasteChord.h"

#include "platform/x11/keys/TerminalPasteChords.h"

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

constexpr int shiftModifierRow = 0;
constexpr int lockModifierRow = 1; // the Lock row of the modifier map
constexpr int controlModifierRow = 2;
constexpr int noModifierRow = -1;

// One key of a chord: the keysym looked up in the current map; else, for a modifier, a key of
// its row of the modifier map; else where the key sits in the keycode set every X server on
// Linux uses (evdev), for a keyboard map without it (a layout for another script may put "v"
// only on a shifted level or nowhere).
struct ChordKey {
    xcb_keysym_t keysym;
    int modifierRow;
    xcb_keycode_t evdev;
};

constexpr ChordKey controlLeft{0xffe3, controlModifierRow, 37};
constexpr ChordKey shiftLeft{0xffe1, shiftModifierRow, 50};
constexpr ChordKey letterV{0x0076, noModifierRow, 55};
constexpr ChordKey insert{0xff63, noModifierRow, 118};

// The keys in the order they go down; they come up in the reverse order.
QList<ChordKey> chordKeys(PasteKeys keys)
{
    switch (keys) {
    case PasteKeys::controlShiftV:
        return {controlLeft, shiftLeft, letterV};
    case PasteKeys::shiftInsert:
        return {shiftLeft, insert};
    case PasteKeys::controlV:
        break;
    }
    return {controlLeft, letterV};
}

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

// The paste keys of the active window while it belongs to `pid` and holds the keyboard focus;
// none when it does not.
std::optional<PasteKeys> keysOfFocusedTarget(EwmhWindows &windows, qint32 pid)
{
    const std::optional<std::uint32_t> active = windows.activeWindow();
    if (!active || pid <= 0)
        return std::nullopt;
    const QList<X11WindowFacts> facts = windows.facts({*active});
    if (facts.isEmpty() || facts.front().pid != pid || !windows.focusIsWithin(*active))
        return std::nullopt;
    return TerminalPasteChords::keysFor(facts.front().instanceName, facts.front().className);
}

std::optional<xcb_window_t> selectionOwner(xcb_connection_t *c, xcb_atom_t selection)
{
    const auto owner = reply(xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr));
    return owner ? std::optional<xcb_window_t>(owner->owner) : std::nullopt;
}

// Whether the primary selection is held by the window that holds the clipboard: the toolkit
// keeps one window for both, so the content set into the selection is still there.
bool selectionHeldWithClipboard(xcb_connection_t *c)
{
    const char name[] = "CLIPBOARD";
    const auto clipboard = reply(xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof name - 1, name), nullptr));
    if (!clipboard)
        return false;
    const std::optional<xcb_window_t> primaryOwner = selectionOwner(c, XCB_ATOM_PRIMARY);
    return primaryOwner && *primaryOwner != XCB_WINDOW_NONE && primaryOwner == selectionOwner(c, clipboard->atom);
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

X11PasteChord::X11PasteChord(QByteArray displayName, SelectionFromClipboard selectionFromClipboard)
    : m_windows(std::move(displayName)), m_selectionFromClipboard(std::move(selectionFromClipboard))
{
}

X11PasteChord::Result X11PasteChord::typeInto(qint32 pid)
{
    xcb_connection_t *c = m_windows.connection();
    if (!c)
        return Result::unavailable;
    const xcb_query_extension_reply_t *xtest = xcb_get_extension_data(c, &xcb_test_id);
    if (!xtest || !xtest->present)
        return Result::unavailable;

    // The selection is set only for a target that holds the focus, so a paste that goes nowhere
    // leaves the user's selection alone.
    const std::optional<PasteKeys> wanted = keysOfFocusedTarget(m_windows, pid);
    if (!wanted)
        return Result::focusMoved;
    if (*wanted == PasteKeys::shiftInsert && !(m_selectionFromClipboard && m_selectionFromClipboard()))
        return Result::selectionNotSet;

    const ServerGrab grab(c);
    // Checked again under the grab: the front may have moved to another window, perhaps one that
    // pastes with other keys, while the selection was set.
    const std::optional<PasteKeys> keys = keysOfFocusedTarget(m_windows, pid);
    if (keys != wanted)
        return Result::focusMoved;
    if (*keys == PasteKeys::shiftInsert && !selectionHeldWithClipboard(c))
        return Result::selectionNotSet;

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

    QList<xcb_keycode_t> chord;
    for (const ChordKey &key : chordKeys(*keys)) {
        std::optional<xcb_keycode_t> keycode = keycodeOf(symbols.get(), key.keysym);
        for (int i = 0; !keycode && key.modifierRow != noModifierRow && i < perRow; ++i) {
            if (const xcb_keycode_t modifier = modifierKeys[key.modifierRow * perRow + i])
                keycode = modifier;
        }
        chord.append(keycode.value_or(key.evdev));
    }
    for (const xcb_keycode_t keycode : std::as_const(chord))
        send(XCB_KEY_PRESS, keycode);
    for (auto keycode = chord.crbegin(); keycode != chord.crend(); ++keycode)
        send(XCB_KEY_RELEASE, *keycode);

    // A round trip, so that a connection that died on the way is noticed here.
    const auto sync = reply(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    return sync ? Result::typed : Result::unavailable;
}

} // namespace platform
