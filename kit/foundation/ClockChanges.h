#pragma once

#include <functional>

namespace kit {

// Tells when the system's wall clock is set: by hand, by time synchronisation, or when it is
// put right after a sleep. The scheduler's timers follow a clock that never jumps, so whatever
// waits for a moment of the wall clock (a midnight, the end of a run) looks again then.
// Handlers run on the main thread in the order added and are never removed, so each holds its
// owner weakly. The application makes one and hands it to whoever needs it.
class ClockChanges {
public:
    using Handler = std::function<void()>;

    virtual ~ClockChanges() = default;

    virtual void onChange(Handler handler) = 0;
};

} // namespace kit
