#include "kit/foundation/ClockChangesWatch.h"

#include <QSocketNotifier>

#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <limits>

namespace kit {

namespace {

// The last moment the clock can name: the timer never expires on its own, so every event of
// its descriptor is a setting of the clock.
constexpr itimerspec never{.it_interval = {}, .it_value = {.tv_sec = std::numeric_limits<time_t>::max(), .tv_nsec = 0}};

} // namespace

ClockChangesWatch::ClockChangesWatch(QObject *parent)
    : QObject(parent)
    , m_timer(::timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC))
{
    if (!m_timer.valid() || !arm())
        return;
    m_notifier = std::make_unique<QSocketNotifier>(m_timer.get(), QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &ClockChangesWatch::heard);
}

ClockChangesWatch::~ClockChangesWatch()
{
    // The notifier goes before the descriptor it watches is closed.
    m_notifier.reset();
}

void ClockChangesWatch::onChange(Handler handler)
{
    m_handlers.push_back(std::move(handler));
}

bool ClockChangesWatch::isArmed() const
{
    itimerspec current{};
    return m_notifier && ::timerfd_gettime(m_timer.get(), &current) == 0 &&
           (current.it_value.tv_sec != 0 || current.it_value.tv_nsec != 0);
}

bool ClockChangesWatch::arm()
{
    return ::timerfd_settime(m_timer.get(), TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &never, nullptr) == 0;
}

void ClockChangesWatch::heard()
{
    // A set clock makes the read fail with ECANCELED and leaves the timer cancelled; anything
    // else readable (the far moment reached by a clock set that far) counts the same.
    std::uint64_t expirations = 0;
    const ssize_t got = ::read(m_timer.get(), &expirations, sizeof expirations);
    if (got < 0 && errno == EAGAIN)
        return;
    arm();
    // A handler may add handlers; those run from the next change on.
    const std::vector<Handler> handlers = m_handlers;
    for (const Handler &handler : handlers)
        handler();
}

} // namespace kit
