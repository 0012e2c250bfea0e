#pragma once

namespace kit {

// The clocks a pace reads and how it waits. The system's: the raw uptime clock, which does
// not run while the computer sleeps, the calling thread's CPU time, and a plain sleep.
class AIUsagePaceClock {
public:
    virtual ~AIUsagePaceClock() = default;
    virtual double uptime() const = 0;
    virtual double threadCpu() const = 0;
    virtual void sleep(double seconds) = 0;

    static AIUsagePaceClock &system();
};

// Keeps a counting thread's processor time near a share of one processor: the counters that
// read files call `throttle` between units of work, which sleeps while the thread is ahead.
// The first 0.04 seconds of processor time of a count are free, and no sleep lasts longer
// than half a second, so a small count never waits and a large one stays responsive.
struct AIUsagePace {
    static constexpr double standardShare = 0.15;
    static constexpr double freeCpu = 0.04;
    static constexpr double slack = 0.01;
    static constexpr double longestSleep = 0.5;

    double share = standardShare;
    // The uptime and thread CPU time, in seconds, when counting began.
    double wall = 0;
    double cpu = 0;
    // Where the clocks are read; the system's unless a test passes its own.
    AIUsagePaceClock *clock = nullptr;

    static AIUsagePace start(double share, AIUsagePaceClock &clock = AIUsagePaceClock::system());
    // The sleep `throttle` would take now, in seconds; 0 for none.
    double due() const;
    void throttle() const;
};

} // namespace kit
