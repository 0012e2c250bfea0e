#pragma once

#include "kit/concurrency/ScheduledWork.h"
#include "kit/foundation/Date.h"

#include <QObject>

#include <functional>

namespace kit {

// Runs work later, "after n seconds" or "every n seconds", on the thread of a context object and
// never once that context is gone. The application passes the one real scheduler down from
// `main`; tests pass a manual one they move on by hand, so no test waits for a delay.
//
// Due times are wall-clock dates, and a clock that jumps must not make work run early or hang
// it: whenever a scheduler looks at its work it re-arms each due date through `rearmed`, so a due
// date is never further off than its own delay (the clock went back) and a date already passed
// runs at once (the clock went forward).
//
// Call it on the context's thread. Work that must outlive the returned handle is detached from it
// and then ends with its context.
class Scheduler {
public:
    using Work = std::function<void()>;

    virtual ~Scheduler() = default;

    // Runs `work` once, `seconds` from now. A delay that is not a finite positive number means
    // the next turn of the event loop. A `tolerance` lets the run come that much late, and on a
    // coarse timer a little early, so that wake-ups can be bundled.
    [[nodiscard]] ScheduledWork after(double seconds, QObject *context, Work work, double tolerance = 0);
    // Runs `work` every `seconds`, the first time one period from now. A run may come up to
    // `tolerance` seconds late so that wake-ups can be bundled, and, on a coarse timer, up to
    // 5 % of the period but no more than `tolerance` early.
    [[nodiscard]] ScheduledWork every(double seconds, QObject *context, Work work, double tolerance = 0);

    // The due date of work scheduled `seconds` apart, as seen at `now`: no further off than
    // `seconds`, whatever the clock did since it was set.
    static Date rearmed(Date due, double seconds, Date now);

    // The longest delay taken; a longer one (or infinity) waits that long, which is forever here.
    static constexpr double longestDelay = 365.0 * 86400.0;
    // The shortest period of repeating work, so that a zero period cannot spin.
    static constexpr double shortestPeriod = 0.001;

protected:
    // Starts the work of `plan`; the context is never null and the plan's seconds are clamped.
    virtual ScheduledWork schedule(const ScheduledWork::Plan &plan, QObject *context, Work work) = 0;
};

} // namespace kit
