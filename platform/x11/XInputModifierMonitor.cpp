#include "platform/x11/XInputModifierMonitor.h"

#include "platform/x11/ShortcutKeySyms.h"

#include <QPointer>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xinput.h>

#include <cstdlib>

namespace platform {

namespace {

using Held = vavi::VaviModifierTap::Held;

// Buttons 4 to 7 are the scroll wheel's steps, not clicks.
constexpr std::uint32_t firstWheelButton = 4;
constexpr std::uint32_t lastWheelButton = 7;

} // namespace

void XInputModifierMonitor::FreeKeySymbols::operator()(_XCBKeySymbols *symbols) const
{
    xcb_key_symbols_free(symbols);
}

XInputModifierMonitor::XInputModifierMonitor(const QByteArray &displayName, QObject *parent)
    : QObject(parent), m_connection(displayName)
{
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
    m_available = true;
    m_opcode = *opcode;
    m_root = screen->root;
    m_notifier = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(connection), QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &XInputModifierMonitor::readEvents);
}

XInputModifierMonitor::~XInputModifierMonitor() = default;

ModifierMonitor::Watch XInputModifierMonitor::watch(Handler handler)
{
    Watch inner = m_watchers.add(std::move(handler));
    updateSelection();
    return Watch([self = QPointer(this), inner = std::make_shared<Watch>(std::move(inner))] {
        inner->reset();
        if (self)
            self->updateSelection();
    });
}

void XInputModifierMonitor::updateSelection()
{
    const bool wanted = m_available && m_watchers.size() > 0 && m_connection.isOpen();
    if (wanted == m_selecting)
        return;
    struct {
        xcb_input_event_mask_t head;
        std::uint32_t bits;
    } mask{{XCB_INPUT_DEVICE_ALL_MASTER, 1}, 0};
    if (wanted) {
        mask.bits = XCB_INPUT_XI_EVENT_MASK_RAW_KEY_PRESS | XCB_INPUT_XI_EVENT_MASK_RAW_KEY_RELEASE
                    | XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS;
    }
    xcb_input_xi_select_events(m_connection.get(), m_root, 1, &mask.head);
    // A watch sees every press made after it began.
    m_connection.sync();
    QMetaObject::invokeMethod(this, &XInputModifierMonitor::readEvents, Qt::QueuedConnection);
    m_selecting = wanted;
    // Keys held across a pause were never seen coming up.
    m_held.clear();
}

void XInputModifierMonitor::readEvents()
{
    xcb_connection_t *connection = m_connection.get();
    while (xcb_generic_event_t *event = xcb_poll_for_event(connection)) {
        const std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> owned(event, &std::free);
        const std::uint8_t type = event->response_type & 0x7f;
        if (type == XCB_MAPPING_NOTIFY) {
            xcb_refresh_keyboard_mapping(m_symbols.get(), reinterpret_cast<xcb_mapping_notify_event_t *>(event));
            continue;
        }
        if (type != XCB_GE_GENERIC || !m_selecting)
            continue;
        const auto *generic = reinterpret_cast<const xcb_ge_generic_event_t *>(event);
        if (generic->extension != m_opcode)
            continue;
        // The raw key and button events share one layout.
        const auto *raw = reinterpret_cast<const xcb_input_raw_key_press_event_t *>(event);
        switch (generic->event_type) {
        case XCB_INPUT_RAW_KEY_PRESS: rawKey(raw->detail, true, raw->time); break;
        case XCB_INPUT_RAW_KEY_RELEASE: rawKey(raw->detail, false, raw->time); break;
        case XCB_INPUT_RAW_BUTTON_PRESS:
            if (raw->detail < firstWheelButton || raw->detail > lastWheelButton)
                m_watchers.notify({Event::Kind::mouseDown, {}, seconds(raw->time)});
            break;
        default: break;
        }
    }
    // A lost server never speaks again; stop watching its socket.
    if (xcb_connection_has_error(connection) && m_notifier)
        m_notifier->setEnabled(false);
}

void XInputModifierMonitor::rawKey(std::uint32_t keycode, bool down, std::uint32_t time)
{
    const double at = seconds(time);
    const xcb_keysym_t keySym = keycode <= 0xff ? xcb_key_symbols_get_keysym(m_symbols.get(), static_cast<xcb_keycode_t>(keycode), 0) : 0;
    const std::optional<Held> modifier = tapModifierOfKeySym(keySym);
    if (!modifier) {
        // Any other key: only that one went down is passed on, never which.
        if (down)
            m_watchers.notify({Event::Kind::keyDown, {}, at});
        return;
    }
    // The lock keys toggle a state; they neither hold a modifier nor type.
    if (modifier->isEmpty())
        return;
    if (down) {
        // The keyboard repeats a held modifier too; a repeat is not a new press, and taking it
        // for one would move the press's time on.
        if (!m_held.emplace(keycode, *modifier).second)
            return;
    } else if (m_held.erase(keycode) == 0) {
        return;
    }
    m_watchers.notify({Event::Kind::flagsChanged, heldNow(), at});
}

double XInputModifierMonitor::seconds(std::uint32_t time)
{
    if (time < m_lastTime && m_lastTime - time > 0x80000000u)
        m_wraps += 4294967296.0;
    m_lastTime = time;
    return (m_wraps + time) / 1000.0;
}

Held XInputModifierMonitor::heldNow() const
{
    Held held;
    for (const auto &entry : m_held)
        held.insert(entry.second);
    return held;
}

} // namespace platform
