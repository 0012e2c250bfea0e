#pragma once

#include "kit/foundation/ObserverList.h"
#include "platform/ModifierMonitor.h"
#include "platform/x11/keys/RawInputConnection.h"

#include <QObject>
#include <QSocketNotifier>

#include <cstdint>
#include <map>
#include <memory>

namespace platform {

// The double tap's view of the keyboard and mouse through XInput 2 raw events, which the server
// sends for every press whichever window has the focus, on a connection of its own. Raw events
// are asked for only while a watch lives. A key's code is looked at only to tell a modifier from
// any other key; what any other key was is dropped on the spot. Without XInput 2 on the server
// nothing is ever told.
class XInputModifierMonitor final : public QObject, public ModifierMonitor {
    Q_OBJECT
public:
    // An empty display name means $DISPLAY.
    explicit XInputModifierMonitor(const QByteArray &displayName = {}, QObject *parent = nullptr);
    ~XInputModifierMonitor() override;

    bool isAvailable() const override { return m_input.isAvailable(); }
    [[nodiscard]] Watch watch(Handler handler) override;

    // Whether raw events are selected on the server now.
    bool isSelecting() const { return m_selecting; }

private:
    void updateSelection();
    void rawEvent(const RawInputEvent &event);
    void rawKey(std::uint32_t keycode, bool down, std::uint32_t time);
    double seconds(std::uint32_t time);
    vavi::VaviModifierTap::Held heldNow() const;

    RawInputConnection m_input;
    bool m_selecting = false;
    kit::ObserverList<Event> m_watchers;
    // The modifier keys down now, by keycode: two keys may hold the same modifier.
    std::map<std::uint32_t, vavi::VaviModifierTap::Held> m_held;
    // The server's clock counts milliseconds in 32 bits and wraps after about 49 days.
    std::uint32_t m_lastTime = 0;
    double m_wraps = 0;
};

} // namespace platform
