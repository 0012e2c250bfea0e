/*
 * Keeps the set of reasons why nobody can be at the machine and holds periodic work back while it
 * is not empty. Events from the sources arrive in handle, which looks up in a table whether each
 * begins or ends a pause. Handlers run only when the set changes between empty and not empty,
 * while work made by every checks the set at each tick.
 */
#include "kit/system/PellmarActivity.h"

#include <QPointer>

#include <algorithm>

namespace kit {

namespace {

constexpr double defaultToleranceShare = 0.2;

struct EventEffect {
    ActivitySource::Event event;
    PellmarActivity::Pause reason;
    bool begins;
};

// Which pause each system event begins or ends.
constexpr std::array<EventEffect, 8> effects{{
    {ActivitySource::Event::willSleep, PellmarActivity::Pause::asleep, true},
    {ActivitySource::Event::didWake, PellmarActivity::Pause::asleep, false},
    {ActivitySource::Event::screensDidSleep, PellmarActivity::Pause::displaysAsleep, true},
    {ActivitySource::Event::screensDidWake, PellmarActivity::Pause::displaysAsleep, false},
    {ActivitySource::Event::sessionDidResignActive, PellmarActivity::Pause::away, true},
    {ActivitySource::Event::sessionDidBecomeActive, PellmarActivity::Pause::away, false},
    {ActivitySource::Event::screenLocked, PellmarActivity::Pause::locked, true},
    {ActivitySource::Event::screenUnlocked, PellmarActivity::Pause::locked, false},
}};

} // namespace

PellmarActivity::PellmarActivity(const QList<ActivitySource *> &sources, Scheduler &scheduler, QObject *parent)
    : QObject(parent), m_scheduler(scheduler)
{
    // One locked source is enough. The reason goes straight into the set, not through beginPause,
    // so no handler runs.
    if (std::any_of(sources.begin(), sources.end(), [](const ActivitySource *source) { return source->isLocked(); }))
        m_pauses.insert(Pause::locked);
    for (ActivitySource *source : sources) {
        // The guarded pointer turns an event that arrives after this object is gone into a no-op.
        m_observations.push_back(source->observe([self = QPointer<PellmarActivity>(this)](ActivitySource::Event event) {
            if (self)
                self->handle(event);
        }));
    }
}

PellmarActivity::~PellmarActivity() = default;

void PellmarActivity::onWake(Handler handler)
{
    m_wakeHandlers.push_back(std::move(handler));
}

void PellmarActivity::onPause(Handler handler)
{
    m_pauseHandlers.push_back(std::move(handler));
}

void PellmarActivity::runUnlessPaused(const Handler &handler) const
{
    if (m_pauses.empty())
        handler();
}

ScheduledWork PellmarActivity::every(double interval, std::optional<double> tolerance, Handler handler)
{
    // Without a tolerance, an interval of 60 gets 12. The callback uses this object, which is also
    // passed to the scheduler to bound the work's life.
    return m_scheduler.every(
        interval, this, [this, handler = std::move(handler)] { runUnlessPaused(handler); },
        tolerance.value_or(interval * defaultToleranceShare));
}

void PellmarActivity::handle(ActivitySource::Event event)
{
    for (const EventEffect &effect : effects) {
        if (effect.event != event)
            continue;
        if (effect.begins)
            beginPause(effect.reason);
        else
            endPause(effect.reason);
    }
}

void PellmarActivity::beginPause(Pause reason)
{
    // Reasons overlap: sleep followed by a lock runs the pause handlers once, at the sleep.
    const bool wasActive = m_pauses.empty();
    m_pauses.insert(reason);
    if (!wasActive)
        return;
    // A handler may add handlers; those run from the next pause on.
    const std::vector<Handler> handlers = m_pauseHandlers;
    for (const Handler &handler : handlers)
        handler();
}

void PellmarActivity::endPause(Pause reason)
{
    // An end without its beginning changes nothing. Waking while the screen is still locked leaves
    // one reason, so the wake handlers wait for the unlock.
    if (m_pauses.erase(reason) == 0 || !m_pauses.empty())
        return;
    // Copied because a handler that calls onWake would grow the vector during the loop.
    const std::vector<Handler> handlers = m_wakeHandlers;
    for (const Handler &handler : handlers)
        handler();
}

} // namespace kit
