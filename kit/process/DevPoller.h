#pragma once

#include "kit/concurrency/Demand.h"
#include "kit/concurrency/ScheduledWork.h"
#include "kit/foundation/Date.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace kit {

class Clock;
class PellmarActivity;

// The one polling engine of the developer monitors. It runs `work` (one look at the monitored
// thing) only while some view demands it, every `interval` seconds, never while the user is
// away, and once more when the user comes back if a look is due. A look is due once four fifths
// of the interval have passed since the last one, so a view that comes back a little early does
// not look twice in a row. It knows nothing of what `work` does. Main thread only.
class DevPoller final : public QObject {
    Q_OBJECT
public:
    using Work = std::function<void()>;

    // A look is due once this share of the interval has passed since the last one.
    static constexpr double dueFactor = 0.8;
    // Ticks may come this share of the interval late, so wake-ups can be bundled.
    static constexpr double toleranceFactor = 0.2;

    // Starts nothing. The activity and the clock must outlive the poller.
    DevPoller(double interval, Work work, PellmarActivity &activity, const Clock &clock, QObject *parent = nullptr);

    // Adds (`active`) or removes a view's key. Keys are not counted: two views must use two keys.
    // The first key looks at once if a look is due and starts the rhythm; the last one stops it.
    void demand(const QString &key, bool active);

    double interval() const { return m_interval; }
    // A different interval restarts the rhythm; the same one changes nothing. An interval that
    // is not a positive number would spin, so it counts as one second.
    void setInterval(double seconds);

    // Restarts the rhythm: the next tick comes one full interval from now.
    void reschedule();
    void lookIfDue();
    void lookNow();
    bool isDue() const;
    bool isDemanded() const { return m_keys.active(); }
    // True exactly while keys are held.
    bool isTicking() const { return m_timer.isActive(); }

    std::optional<Date> lastLook() const { return m_lastLook; }

private:
    static double usable(double seconds);

    Demand<> m_keys;
    double m_interval;
    std::optional<Date> m_lastLook;
    Work m_work;
    ScheduledWork m_timer;
    PellmarActivity &m_activity;
    const Clock &m_clock;
};

} // namespace kit
