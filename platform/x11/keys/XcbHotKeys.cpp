#include "platform/x11/keys/XcbHotKeys.h"

#include "platform/x11/keys/ShortcutKeySyms.h"

#include <QPointer>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <algorithm>
#include <cstdlib>

namespace platform {

namespace {

constexpr xcb_keysym_t numLockKeySym = 0xff7f;
// The modifier bits of a key event's state; the rest are mouse buttons.
constexpr std::uint16_t keyModifiers = 0xff;

template <typename T>
using FreedReply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T>
FreedReply<T> owned(T *reply)
{
    return FreedReply<T>(reply, &std::free);
}

// The keys that carry `keySym` in any column of the map, each once.
std::vector<std::uint8_t> keycodesOf(xcb_key_symbols_t *symbols, xcb_keysym_t keySym)
{
    std::vector<std::uint8_t> keycodes;
    const FreedReply<xcb_keycode_t> found = owned(xcb_key_symbols_get_keycode(symbols, keySym));
    for (const xcb_keycode_t *code = found.get(); code && *code != XCB_NO_SYMBOL; ++code) {
        if (std::ranges::find(keycodes, *code) == keycodes.end())
            keycodes.push_back(*code);
    }
    return keycodes;
}

} // namespace

void XcbHotKeys::FreeKeySymbols::operator()(_XCBKeySymbols *symbols) const
{
    xcb_key_symbols_free(symbols);
}

XcbHotKeys::XcbHotKeys(const QByteArray &displayName, QObject *parent) : QObject(parent), m_connection(displayName)
{
    if (!m_connection.isOpen())
        return;
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection.get())).data;
    if (!screen)
        return;
    m_root = screen->root;
    readKeyboardMapping();
    m_watch = std::make_unique<kit::ReadableWatch>(xcb_get_file_descriptor(m_connection.get()), [this] { readEvents(); });
}

XcbHotKeys::~XcbHotKeys()
{
    for (auto &entry : m_chords)
        ungrabKeys(entry.second);
    m_connection.sync();
}

std::expected<HotKeys::Grab, qint32> XcbHotKeys::grab(const vavi::VaviShortcut &chord, Handler onPress)
{
    if (!m_connection.isOpen() || !m_symbols)
        return std::unexpected(noServer);
    const std::optional<quint32> keySym = keySymOfKeyCode(chord.keyCode);
    if (!keySym)
        return std::unexpected(noKey);
    Chord held{.keySym = *keySym, .modifiers = modifierMaskOf(chord.modifiers), .onPress = std::move(onPress)};
    // The server would let this client grab the same keys twice, and the first ungrab would then
    // free both; a chord is held once, as another program's grab would have it.
    const bool alreadyHeld = std::ranges::any_of(m_chords, [&held](const auto &entry) {
        return entry.second.keySym == held.keySym && entry.second.modifiers == held.modifiers;
    });
    if (alreadyHeld)
        return std::unexpected(badAccess);
    if (const qint32 status = grabKeys(held); status != 0)
        return std::unexpected(status);
    const int id = m_nextId++;
    m_chords.emplace(id, std::move(held));
    return Grab([self = QPointer(this), id] {
        if (self)
            self->release(id);
    });
}

qint32 XcbHotKeys::grabKeys(Chord &chord)
{
    xcb_connection_t *connection = m_connection.get();
    const std::vector<std::uint8_t> keycodes = keycodesOf(m_symbols.get(), chord.keySym);
    if (keycodes.empty())
        return noKey;
    std::vector<std::uint16_t> locks{0, XCB_MOD_MASK_LOCK};
    if (m_numLock != 0 && m_numLock != XCB_MOD_MASK_LOCK)
        locks.insert(locks.end(), {m_numLock, static_cast<std::uint16_t>(m_numLock | XCB_MOD_MASK_LOCK)});

    struct Sent {
        KeyGrab grab;
        xcb_void_cookie_t cookie;
    };
    std::vector<Sent> sent;
    for (const std::uint8_t keycode : keycodes) {
        for (const std::uint16_t lock : locks) {
            const KeyGrab grab{keycode, static_cast<std::uint16_t>(chord.modifiers | lock)};
            sent.push_back({grab, xcb_grab_key_checked(connection, 1, m_root, grab.modifiers, keycode,
                                                       XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC)});
        }
    }
    qint32 status = 0;
    for (const Sent &one : sent) {
        if (xcb_generic_error_t *error = xcb_request_check(connection, one.cookie)) {
            if (status == 0)
                status = error->error_code;
            std::free(error);
        } else {
            chord.grabs.push_back(one.grab);
        }
    }
    // Waiting for the answers may have read events into the connection's queue, where the
    // socket notifier no longer sees them.
    QMetaObject::invokeMethod(this, &XcbHotKeys::readEvents, Qt::QueuedConnection);
    if (xcb_connection_has_error(connection))
        status = noServer;
    if (status != 0) {
        // Half a chord would swallow some presses of the key and pass the others on.
        ungrabKeys(chord);
        m_connection.sync();
        return status;
    }
    return 0;
}

void XcbHotKeys::ungrabKeys(Chord &chord)
{
    for (const KeyGrab &grab : chord.grabs)
        xcb_ungrab_key(m_connection.get(), grab.keycode, m_root, grab.modifiers);
    chord.grabs.clear();
    chord.isDown = false;
    chord.releasedAt.reset();
}

void XcbHotKeys::release(int id)
{
    const auto found = m_chords.find(id);
    if (found == m_chords.end())
        return;
    ungrabKeys(found->second);
    m_chords.erase(found);
    // Once a grab has ended, another program may take the chord at once.
    m_connection.sync();
    QMetaObject::invokeMethod(this, &XcbHotKeys::readEvents, Qt::QueuedConnection);
}

void XcbHotKeys::readEvents()
{
    xcb_connection_t *connection = m_connection.get();
    while (xcb_generic_event_t *event = xcb_poll_for_event(connection)) {
        const FreedReply<xcb_generic_event_t> owner = owned(event);
        switch (event->response_type & 0x7f) {
        case XCB_KEY_PRESS: {
            const auto *press = reinterpret_cast<const xcb_key_press_event_t *>(event);
            keyPressed(press->detail, press->state, press->time);
            break;
        }
        case XCB_KEY_RELEASE: {
            const auto *release = reinterpret_cast<const xcb_key_release_event_t *>(event);
            keyReleased(release->detail, release->time);
            break;
        }
        case XCB_MAPPING_NOTIFY:
            if (reinterpret_cast<const xcb_mapping_notify_event_t *>(event)->request != XCB_MAPPING_POINTER) {
                readKeyboardMapping();
                for (auto &entry : m_chords) {
                    ungrabKeys(entry.second);
                    // A chord whose keysym left the keyboard waits, ungrabbed, for a map that has it.
                    grabKeys(entry.second);
                }
                xcb_flush(connection);
            }
            break;
        default: break;
        }
    }
    // A lost server never speaks again; stop watching its socket.
    if (xcb_connection_has_error(connection) && m_watch)
        m_watch->stop();
}

void XcbHotKeys::keyPressed(std::uint8_t keycode, std::uint16_t state, std::uint32_t time)
{
    const auto lockFree = static_cast<std::uint16_t>(state & keyModifiers & ~(XCB_MOD_MASK_LOCK | m_numLock));
    for (auto &entry : m_chords) {
        Chord &chord = entry.second;
        const bool isThisKey = std::ranges::any_of(chord.grabs, [keycode](const KeyGrab &g) { return g.keycode == keycode; });
        if (!isThisKey || chord.modifiers != lockFree)
            continue;
        const bool repeat = chord.isDown && (!chord.releasedAt || *chord.releasedAt == time);
        chord.isDown = true;
        chord.releasedAt.reset();
        if (repeat)
            return;
        // A copy: the handler may end this grab or others.
        const Handler onPress = chord.onPress;
        if (onPress)
            onPress();
        return;
    }
}

void XcbHotKeys::keyReleased(std::uint8_t keycode, std::uint32_t time)
{
    // The modifiers may have come up first, so the key alone says which chord ends.
    for (auto &entry : m_chords) {
        Chord &chord = entry.second;
        if (chord.isDown && std::ranges::any_of(chord.grabs, [keycode](const KeyGrab &g) { return g.keycode == keycode; }))
            chord.releasedAt = time;
    }
}

void XcbHotKeys::readKeyboardMapping()
{
    xcb_connection_t *connection = m_connection.get();
    m_symbols.reset(xcb_key_symbols_alloc(connection));
    m_numLock = 0;
    if (!m_symbols)
        return;
    // Num Lock sits on whichever of Mod1 to Mod5 the map puts it.
    const std::vector<std::uint8_t> numLockKeys = keycodesOf(m_symbols.get(), numLockKeySym);
    const FreedReply<xcb_get_modifier_mapping_reply_t> mapping =
        owned(xcb_get_modifier_mapping_reply(connection, xcb_get_modifier_mapping(connection), nullptr));
    if (!mapping || numLockKeys.empty())
        return;
    const xcb_keycode_t *keys = xcb_get_modifier_mapping_keycodes(mapping.get());
    const int perModifier = mapping->keycodes_per_modifier;
    for (int modifier = 0; modifier < 8; ++modifier) {
        for (int i = 0; i < perModifier; ++i) {
            if (std::ranges::find(numLockKeys, keys[modifier * perModifier + i]) != numLockKeys.end())
                m_numLock = static_cast<std::uint16_t>(1u << modifier);
        }
    }
}

} // namespace platform
