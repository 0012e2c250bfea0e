#include "kit/process/DevPoller.h"

#include "kit/foundation/Clock.h"
#include "kit/system/PellmarActivity.h"

#include <QPointer>

#include <cmath>

namespace kit {

DevPoller::DevPoller(double interval, Work work, PellmarActivity &activity, const Clock &clock, QObject *parent)
    : QObject(parent), m_interval(usable(interval)), m_work(std::move(work)), m_activity(activity), m_clock(clock)
{
    // Wake handlers are never removed, so the handler must find out whether the poller is gone.
    m_activity.onWake([poller = QPointer<DevPoller>(this)] {
        if (poller)
            poller->lookIfDue();
    });
}

double DevPoller::usable(double seconds)
{
    return std::isfinite(seconds) && seconds > 0 ? seconds : 1.0;
}

void DevPoller::demand(const QString &key, bool active)
{
    switch (m_keys.set(key, active)) {
    case DemandChange::started:
        lookIfDue();
        reschedule();
        break;
    case DemandChange::stopped: reschedule(); break;
    case DemandChange::changed:
    case DemandChange::none: break;
    }
}

void DevPoller::setInterval(double seconds)
{
    const double next = usable(seconds);
    if (next == m_interval)
        return;
    m_interval = next;
    reschedule();
}

void DevPoller::reschedule()
{
    m_timer.cancel();
    if (!m_keys.active())
        return;
    // The activity drops ticks while the user is away; they are not made up later.
    m_timer = m_activity.every(m_interval, toleranceFactor * m_interval, [this] { lookNow(); });
}

void DevPoller::lookIfDue()
{
    if (!m_keys.active() || !m_activity.isActive() || !isDue())
        return;
    lookNow();
}

void DevPoller::lookNow()
{
    // Taken before the work starts, so a reading that takes long still counts from its start.
    m_lastLook = m_clock.now();
    if (m_work)
        m_work();
}

bool DevPoller::isDue() const
{
    if (!m_lastLook)
        return true;
    return m_clock.now().secondsSince(*m_lastLook) >= dueFactor * m_interval;
}

} // namespace kit
