#pragma once

#include "kit/concurrency/Scheduler.h"
#include "kit/foundation/Clock.h"

namespace kit {

// The scheduler of the running application: a timer on the context's thread per piece of work.
// Qt's timers count on the monotonic clock, which stands still while the machine sleeps and
// ignores the wall clock being set. So a timer is armed for at most a slice of time,
// and each time it fires the scheduler reads the wall clock: work not yet due (the clock went
// back) is re-armed for what remains, never more than its own delay; work past due (the clock
// went forward, or the machine slept) runs then, at most one slice late. Repeating work whose
// coarse timer fired early runs then too, when it is due within the earliness its tolerance
// allows. The clock must outlive the work scheduled.
class TimerScheduler final : public Scheduler {
public:
    // The longest a timer waits before the wall clock is read again: a minute costs one wake-up a
    // minute for long waits only, and bounds how late work runs after the clock jumped forward.
    static constexpr double defaultSlice = 60.0;

    explicit TimerScheduler(const Clock &clock, double slice = defaultSlice) : m_clock(clock), m_slice(slice) {}

    // Qt offers two grades of lateness; a plan takes the coarse one (which may fire up to 5 % of
    // its interval early or late) whenever its tolerance allows it.
    static Qt::TimerType timerType(const ScheduledWork::Plan &plan);

protected:
    ScheduledWork schedule(const ScheduledWork::Plan &plan, QObject *context, Work work) override;

private:
    const Clock &m_clock;
    double m_slice;
};

} // namespace kit
