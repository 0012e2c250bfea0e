#pragma once

#include "kit/system/ActivitySource.h"
#include "kit/foundation/ObserverList.h"

namespace platform {

// A system whose sleep, session and lock events a test sends by hand. Events reach the
// observers at once, in the order they started observing.
class FakeActivitySource final : public kit::ActivitySource {
public:
    bool isLocked() const override { return m_locked; }
    [[nodiscard]] Observation observe(Handler handler) override { return m_observers.add(std::move(handler)); }

    void setLocked(bool locked) { m_locked = locked; }

    // Sends the event; a lock or unlock also changes what `isLocked` answers.
    void send(Event event)
    {
        if (event == Event::screenLocked || event == Event::screenUnlocked)
            m_locked = event == Event::screenLocked;
        m_observers.notify(event);
    }

    int observerCount() const { return m_observers.size(); }

private:
    bool m_locked = false;
    kit::ObserverList<Event> m_observers;
};

} // namespace platform
