#include "platform/x11/keys/XInputModifierMonitor.h"

#include "platform/x11/keys/ShortcutKeySyms.h"

#include <QPointer>

#include <xcb/xinput.h>


namespace platform {

namespace {

using Held = vavi::VaviModifierTap::Held;

// Buttons 4 to 7 are the scroll wheel's steps, not clicks.
constexpr std::uint32_t firstWheelButton = 4;
constexpr std::uint32_t lastWheelButton = 7;

} // namespace

XInputModifierMonitor::XInputModifierMonitor(const QByteArray &displayName, QObject *parent)
    : QObject(parent), m_input(displayName, [this](const RawInputEvent &event) { rawEvent(event); })
{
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
    const bool wanted = m_input.isAvailable() && m_watchers.size() > 0 && m_input.isOpen();
    if (wanted == m_selecting)
        return;
    // A watch sees every press made after it began.
    m_input.select(wanted ? XCB_INPUT_XI_EVENT_MASK_RAW_KEY_PRESS | XCB_INPUT_XI_EVENT_MASK_RAW_KEY_RELEASE
                                | XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS
                          : 0);
    QMetaObject::invokeMethod(this, [this] { m_input.readEvents(); }, Qt::QueuedConnection);
    m_selecting = wanted;
    // Keys held across a pause were never seen coming up.
    m_held.clear();
}

void XInputModifierMonitor::rawEvent(const RawInputEvent &event)
{
    if (!m_selecting)
        return;
    switch (event.type) {
    case XCB_INPUT_RAW_KEY_PRESS: rawKey(event.detail, true, event.time); break;
    case XCB_INPUT_RAW_KEY_RELEASE: rawKey(event.detail, false, event.time); break;
    case XCB_INPUT_RAW_BUTTON_PRESS:
        if (event.detail < firstWheelButton || event.detail > lastWheelButton)
            m_watchers.notify({Event::Kind::mouseDown, {}, seconds(event.time)});
        break;
    default: break;
    }
}

void XInputModifierMonitor::rawKey(std::uint32_t keycode, bool down, std::uint32_t time)
{
    const double at = seconds(time);
    const std::uint32_t keySym = m_input.keySym(keycode);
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
