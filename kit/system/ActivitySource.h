#pragma once

#include "kit/foundation/NotificationCenter.h"
#include "kit/system/ScreenLock.h"

#include <functional>

namespace kit {

// What the system tells about the machine and the user's session: sleep, display sleep, a
// switch away from the session, and the screen lock. Events arrive on the main thread, never
// from inside `observe`. A system that cannot tell something simply never sends its events.
class ActivitySource : public ScreenLock {
public:
    enum class Event {
        willSleep,
        didWake,
        screensDidSleep,
        screensDidWake,
        sessionDidResignActive,
        sessionDidBecomeActive,
        screenLocked,
        screenUnlocked,
    };
    using Handler = std::function<void(Event)>;
    using Observation = NotificationCenter::Observation;

    [[nodiscard]] virtual Observation observe(Handler handler) = 0;
};

} // namespace kit
