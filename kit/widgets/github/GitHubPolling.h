#pragma once

#include "kit/concurrency/ScheduledWork.h"
#include "kit/concurrency/Worker.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace kit {

class Clock;
class DevPoller;
class PellmarActivity;
class Scheduler;

// The rhythm the GitHub monitors share: a poller made on first use, so a monitor no view ever
// demands registers no timer, and one delayed look that the next replaces. Main thread only.
class GitHubPolling {
public:
    // The activity and the clock must outlive it; `look` is the monitor's refresh.
    GitHubPolling(double interval, std::function<void()> look, PellmarActivity &activity, const Clock &clock);
    ~GitHubPolling();

    void demand(const QString &key, bool active);
    // Looks at once, demanded or not.
    void lookNow();
    // Looks at once only while some view demands the monitor.
    void lookNowIfDemanded();
    // A look `delay` seconds from now if some view demands the monitor then; replaces the one
    // asked before. The scheduler's due dates are wall-clock dates, so the wait counts time the
    // machine slept.
    void lookLater(Scheduler &scheduler, QObject *context, double delay);

    bool isDemanded() const;
    bool isTicking() const;
    double interval() const;
    void setInterval(double seconds);

private:
    DevPoller &poller();

    double m_interval;
    std::function<void()> m_look;
    PellmarActivity &m_activity;
    const Clock &m_clock;
    std::unique_ptr<DevPoller> m_poller;
    ScheduledWork m_later;
};

// Runs the reads handed to it on one worker thread of its own, one after the other, and hands
// each reading to `done` on the context's thread, never for a dead context. The thread starts
// with the first read and ends, after the read under way, with the last copy of the function.
template <typename Reading>
std::function<void(QObject *, std::function<Reading()>, std::function<void(Reading)>)> gitHubWorker(const QString &label)
{
    auto queue = std::make_shared<Worker>(label, Worker::finish);
    return [queue](QObject *context, std::function<Reading()> read, std::function<void(Reading)> done) {
        queue->ask(context, std::move(read), std::move(done));
    };
}

} // namespace kit
