/*
 * Puts a DevPoller made on demand behind the calls a monitor needs. Demanding, looking at once and
 * setting the interval create it if necessary. The queries and lookNowIfDemanded do not: without a
 * poller they answer not demanded, not ticking and the interval given at construction, and no look
 * takes place.
 */
#include "kit/widgets/github/GitHubPolling.h"

#include "kit/concurrency/Scheduler.h"
#include "kit/process/DevPoller.h"

namespace kit {

GitHubPolling::GitHubPolling(double interval, std::function<void()> look, PellmarActivity &activity, const Clock &clock)
    : m_interval(interval), m_look(std::move(look)), m_activity(activity), m_clock(clock)
{
}

GitHubPolling::~GitHubPolling() = default;

DevPoller &GitHubPolling::poller()
{
    if (!m_poller)
        m_poller = std::make_unique<DevPoller>(m_interval, m_look, m_activity, m_clock);
    return *m_poller;
}

void GitHubPolling::demand(const QString &key, bool active)
{
    poller().demand(key, active);
}

void GitHubPolling::lookNow()
{
    poller().lookNow();
}

void GitHubPolling::lookNowIfDemanded()
{
    // True only once a poller exists, so m_poller can be used here without going through poller().
    if (isDemanded())
        m_poller->lookNow();
}

void GitHubPolling::lookLater(Scheduler &scheduler, QObject *context, double delay)
{
    m_later = scheduler.after(delay, context, [this] { lookNowIfDemanded(); });
}

bool GitHubPolling::isDemanded() const
{
    return m_poller && m_poller->isDemanded();
}

bool GitHubPolling::isTicking() const
{
    return m_poller && m_poller->isTicking();
}

double GitHubPolling::interval() const
{
    return m_poller ? m_poller->interval() : m_interval;
}

void GitHubPolling::setInterval(double seconds)
{
    poller().setInterval(seconds);
}

} // namespace kit
