/*
 * Listens for raw XInput 2 key events on a connection of its own and calls a handler when V goes
 * down with command held and control not. The constructor selects the events on the root window
 * and watches the socket; readEvents() drains the queue and passes presses and releases to
 * rawKey(), which tracks held modifiers and judges the chord. Raw events do not depend on which
 * window has the focus, so chords typed into other applications are seen too. The handler runs
 * later from the event loop, not inside readEvents().
 */
#include "platform/x11/PasteChordWatch.h"

#include "platform/x11/ShortcutKeySyms.h"

#include <QCoreApplication>
#include <QPointer>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xinput.h>

#include <cstdlib>

namespace platform {

namespace {

using Held = vavi::VaviModifierTap::Held;

// The V key of a PC keyboard: the kernel's code 47 plus the X server's offset of 8.
constexpr std::uint32_t vKeycode = 55;
// Latin letters have their character code as key symbol. Lookups use column 0, the unshifted
// symbol, so lower case also matches while Shift is down.
constexpr xcb_keysym_t vKeySym = 'v';

// The protocol expects the mask words directly behind the head, which has no room for them itself.
// The head's length of 1 announces the one word in bits.
struct RawKeyMask {
    xcb_input_event_mask_t head;
    std::uint32_t bits;
};

// Replaces this connection's earlier selection, so bits of 0 ends it. The request is only queued;
// both callers sync afterwards.
void select(xcb_connection_t *connection, std::uint32_t root, std::uint32_t bits)
{
    RawKeyMask mask{{XCB_INPUT_DEVICE_ALL_MASTER, 1}, bits};
    xcb_input_xi_select_events(connection, root, 1, &mask.head);
}

} // namespace

void PasteChordWatch::FreeKeySymbols::operator()(_XCBKeySymbols *symbols) const
{
    xcb_key_symbols_free(symbols);
}

PasteChordWatch::PasteChordWatch(std::function<void()> pasted, const QByteArray &displayName, QObject *parent)
    : QObject(parent), m_pasted(std::move(pasted)), m_connection(displayName)
{
    // Each early return leaves an object that exists but hears nothing.
    if (!m_connection.isOpen())
        return;
    xcb_connection_t *connection = m_connection.get();
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const std::optional<std::uint8_t> opcode = m_connection.rawInputOpcode();
    if (!screen || !opcode)
        return;
    m_symbols.reset(xcb_key_symbols_alloc(connection));
    if (!m_symbols)
        return;
    m_opcode = *opcode;
    m_root = screen->root;
    select(connection, m_root, XCB_INPUT_XI_EVENT_MASK_RAW_KEY_PRESS | XCB_INPUT_XI_EVENT_MASK_RAW_KEY_RELEASE);
    // Every chord pressed after the watch began counts.
    m_connection.sync();
    // Set only after the selection went out; the destructor and serverSendsRawKeys() go by it.
    m_watching = true;
    m_notifier = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(connection), QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &PasteChordWatch::readEvents);
    // Events that came in during the sync wait in the queue; the notifier does not see them.
    QMetaObject::invokeMethod(this, &PasteChordWatch::readEvents, Qt::QueuedConnection);
}

PasteChordWatch::~PasteChordWatch()
{
    if (m_watching && m_connection.isOpen()) {
        select(m_connection.get(), m_root, 0);
        m_connection.sync();
    }
}

bool PasteChordWatch::serverSendsRawKeys() const
{
    if (!m_watching || !m_connection.isOpen())
        return false;
    xcb_connection_t *connection = m_connection.get();
    // Asks the server what it recorded, because select() does not check whether its request was
    // accepted.
    const std::unique_ptr<xcb_input_xi_get_selected_events_reply_t, decltype(&std::free)> reply(
        xcb_input_xi_get_selected_events_reply(connection, xcb_input_xi_get_selected_events(connection, m_root),
                                               nullptr),
        &std::free);
    if (!reply)
        return false;
    for (auto masks = xcb_input_xi_get_selected_events_masks_iterator(reply.get()); masks.rem;
         xcb_input_event_mask_next(&masks)) {
        const int length = xcb_input_event_mask_mask_length(masks.data);
        const std::uint32_t *bits = xcb_input_event_mask_mask(masks.data);
        // The raw key press is event type 13, so its bit lies in the first 32-bit word.
        if (length > 0 && (bits[0] & XCB_INPUT_XI_EVENT_MASK_RAW_KEY_PRESS) != 0)
            return true;
    }
    return false;
}

void PasteChordWatch::readEvents()
{
    xcb_connection_t *connection = m_connection.get();
    while (xcb_generic_event_t *event = xcb_poll_for_event(connection)) {
        const std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> owned(event, &std::free);
        // The top bit only marks events sent by another client, so it is masked off before
        // comparing.
        const std::uint8_t type = event->response_type & 0x7f;
        // Without this refresh, key symbols would be looked up in the old layout after a change.
        if (type == XCB_MAPPING_NOTIFY) {
            xcb_refresh_keyboard_mapping(m_symbols.get(), reinterpret_cast<xcb_mapping_notify_event_t *>(event));
            continue;
        }
        if (type != XCB_GE_GENERIC)
            continue;
        const auto *generic = reinterpret_cast<const xcb_ge_generic_event_t *>(event);
        if (generic->extension != m_opcode)
            continue;
        // Press and release share one layout, so this cast serves both.
        const auto *raw = reinterpret_cast<const xcb_input_raw_key_press_event_t *>(event);
        if (generic->event_type == XCB_INPUT_RAW_KEY_PRESS)
            rawKey(raw->detail, true);
        else if (generic->event_type == XCB_INPUT_RAW_KEY_RELEASE)
            rawKey(raw->detail, false);
    }
    // A lost server never speaks again; stop watching its socket.
    if (xcb_connection_has_error(connection) && m_notifier)
        m_notifier->setEnabled(false);
}

// Held modifiers are stored by keycode, so when two keys give the same modifier, releasing one
// leaves the other counted.
void PasteChordWatch::rawKey(std::uint32_t keycode, bool down)
{
    // A larger code does not fit xcb_keycode_t: 300 would wrap to 44 and name another key, so it
    // gets symbol 0.
    const xcb_keysym_t keySym =
        keycode <= 0xff ? xcb_key_symbols_get_keysym(m_symbols.get(), static_cast<xcb_keycode_t>(keycode), 0) : 0;
    if (const std::optional<Held> modifier = tapModifierOfKeySym(keySym)) {
        if (down && !modifier->isEmpty())
            m_held.emplace(keycode, *modifier);
        else if (!down)
            m_held.erase(keycode);
        return;
    }
    if (!down || !isVKey(keycode))
        return;
    Held held;
    for (const auto &entry : m_held)
        held.insert(entry.second);
    // Other modifiers do not matter: command with Shift and V still counts.
    if (!held.contains(Held::command) || held.contains(Held::control))
        return;
    // Told from the application object, so the handler may end this watch.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [self = QPointer(this)] {
            // The pointer is null if the watch was destroyed while this call was queued.
            if (self && self->m_pasted)
                self->m_pasted();
        },
        Qt::QueuedConnection);
}

// Accepts the key by position or by symbol. Where a layout puts v on another key, both that key
// and keycode 55 count.
bool PasteChordWatch::isVKey(std::uint32_t keycode) const
{
    if (keycode == vKeycode)
        return true;
    return keycode <= 0xff && xcb_key_symbols_get_keysym(m_symbols.get(), static_cast<xcb_keycode_t>(keycode), 0) == vKeySym;
}

} // namespace platform
