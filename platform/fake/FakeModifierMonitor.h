#pragma once

#include "kit/foundation/ObserverList.h"
#include "platform/ModifierMonitor.h"

namespace platform {

// Events told when a test says so, to every watch alive.
class FakeModifierMonitor final : public ModifierMonitor {
public:
    bool isAvailable() const override { return true; }
    [[nodiscard]] Watch watch(Handler handler) override { return m_watchers.add(std::move(handler)); }

    int watchCount() const { return m_watchers.size(); }

    void send(Event event) const { m_watchers.notify(event); }
    void flags(vavi::VaviModifierTap::Held held, double time) const { send({Event::Kind::flagsChanged, held, time}); }
    void keyDown(double time) const { send({Event::Kind::keyDown, {}, time}); }
    void mouseDown(double time) const { send({Event::Kind::mouseDown, {}, time}); }

private:
    kit::ObserverList<Event> m_watchers;
};

} // namespace platform
