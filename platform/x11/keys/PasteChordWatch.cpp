/*
 * Turns raw key presses and releases into a paste notice. Modifier keys update a map of what is
 * down; a V press is then judged against the union of that map, and a match queues the callback.
 * Keys are selected only on an available connection, and only a watch that selected them deselects
 * at its end.
 */
#include "platform/x11/keys/PasteChordWatch.h"

#include "platform/x11/keys/ShortcutKeySyms.h"

#include <QCoreApplication>
#include <QPointer>

#include <xcb/xinput.h>

namespace platform {

namespace {

using Held = vavi::VaviModifierTap::Held;

// The V key of a PC keyboard: the kernel's code 47 plus the X server's offset of 8.
constexpr std::uint32_t vKeycode = 55;
constexpr std::uint32_t vKeySym = 'v';

} // namespace

PasteChordWatch::PasteChordWatch(std::function<void()> pasted, const QByteArray &displayName, QObject *parent)
    : QObject(parent),
      m_pasted(std::move(pasted)),
      m_input(displayName, [this](const RawInputEvent &event) {
          if (event.type == XCB_INPUT_RAW_KEY_PRESS || event.type == XCB_INPUT_RAW_KEY_RELEASE)
              rawKey(event.detail, event.type == XCB_INPUT_RAW_KEY_PRESS);
      })
{
    if (!m_input.isAvailable())
        return;
    // Every chord pressed after the watch began counts.
    m_input.select(XCB_INPUT_XI_EVENT_MASK_RAW_KEY_PRESS | XCB_INPUT_XI_EVENT_MASK_RAW_KEY_RELEASE);
    m_watching = true;
    // Queued, so this first read runs from the event loop, after construction is done.
    QMetaObject::invokeMethod(this, [this] { m_input.readEvents(); }, Qt::QueuedConnection);
}

PasteChordWatch::~PasteChordWatch()
{
    if (m_watching)
        m_input.select(0);
}

bool PasteChordWatch::serverSendsRawKeys() const
{
    return m_watching && m_input.serverSendsRawKeys();
}

void PasteChordWatch::rawKey(std::uint32_t keycode, bool down)
{
    const std::uint32_t keySym = m_input.keySym(keycode);
    if (const std::optional<Held> modifier = tapModifierOfKeySym(keySym)) {
        // Kept by keycode, so with both Ctrl keys down, releasing one leaves the other counted. A
        // modifier key with an empty set is not stored, yet it still ends here and is not tested
        // as V.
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
    // Ctrl arrives here as command and Super as control: Ctrl+Shift+V passes, Ctrl+Super+V does
    // not.
    if (!held.contains(Held::command) || held.contains(Held::control))
        return;
    // Told from the application object, so the handler may end this watch.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [self = QPointer(this)] {
            if (self && self->m_pasted)
                self->m_pasted();
        },
        Qt::QueuedConnection);
}

bool PasteChordWatch::isVKey(std::uint32_t keycode) const
{
    if (keycode == vKeycode)
        return true;
    return m_input.keySym(keycode) == vKeySym;
}

} // namespace platform
