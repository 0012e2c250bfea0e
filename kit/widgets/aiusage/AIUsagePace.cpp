/*
 * Keeps a thread to a share of CPU time by making it sleep when it runs ahead. `start` notes the
 * elapsed and CPU clocks, `due` compares both with now, and `throttle` sleeps the difference. The
 * CPU clock is the calling thread's own, so all calls for one pace belong on one thread.
 */
#include "kit/widgets/aiusage/AIUsagePace.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <ctime>

namespace kit {

namespace {

double secondsOf(clockid_t id)
{
    timespec now{};
    if (clock_gettime(id, &now) != 0)
        return 0;
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1'000'000'000.0;
}

class SystemPaceClock final : public AIUsagePaceClock {
public:
    double uptime() const override { return secondsOf(CLOCK_MONOTONIC_RAW); }
    double threadCpu() const override { return secondsOf(CLOCK_THREAD_CPUTIME_ID); }
    void sleep(double seconds) override
    {
        // Whole microseconds, the fraction of one dropped; a signal only shortens the wait.
        const auto micros = static_cast<long long>(seconds * 1'000'000.0);
        timespec wait{static_cast<time_t>(micros / 1'000'000), static_cast<long>(micros % 1'000'000) * 1000};
        // `nanosleep` writes the time left back into `wait`, so an interrupted sleep goes on with
        // the rest.
        while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
        }
    }
};

} // namespace

AIUsagePaceClock &AIUsagePaceClock::system()
{
    static SystemPaceClock clock;
    return clock;
}

AIUsagePace AIUsagePace::start(double share, AIUsagePaceClock &clock)
{
    return AIUsagePace{share, clock.uptime(), clock.threadCpu(), &clock};
}

double AIUsagePace::due() const
{
    const AIUsagePaceClock &clocks = clock ? *clock : AIUsagePaceClock::system();
    const double used = clocks.threadCpu() - cpu - freeCpu;
    if (!(used > 0))
        return 0;
    // With a share of 0.25, one second used should span four; if 1.5 have passed, the thread is
    // 2.5 ahead.
    const double ahead = used / share - (clocks.uptime() - wall);
    // A share of 0 or below makes `ahead` infinite or not a number: the longest sleep, or none.
    if (!(ahead > slack))
        return 0;
    // What the cap cuts off stays due at the next call.
    return std::min(ahead, longestSleep);
}

void AIUsagePace::throttle() const
{
    const double seconds = due();
    if (seconds > 0)
        (clock ? *clock : AIUsagePaceClock::system()).sleep(seconds);
}

} // namespace kit
