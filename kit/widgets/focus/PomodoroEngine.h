#pragma once

#include "kit/concurrency/ScheduledWork.h"
#include "kit/widgets/focus/PomodoroRun.h"

#include <QObject>
#include <QString>
#include <QTimeZone>
#include <QUuid>

#include <functional>
#include <map>
#include <set>

namespace kit {

class Clock;
class ClockChanges;
class PellmarActivity;
class Scheduler;
class UserDefaults;

// Ids in the order of their text form, which is the order of their bytes.
struct UuidOrder {
    bool operator()(const QUuid &a, const QUuid &b) const { return a.toRfc4122() < b.toRfc4122(); }
};

// Keeps any number of pomodoro runs, each under an id its owner (a widget) chooses, publishes
// them, stores them in user defaults and ends their phases on time. One alarm, set for the
// earliest phase end of all runs, settles every due run; so do a wake from sleep and a change
// of the system clock, since the alarm may have come late or the end moved. Main thread only.
class PomodoroEngine final : public QObject {
    Q_OBJECT
public:
    // Ordered by id, so runs are settled, and owners told, in one fixed order.
    using Runs = std::map<QUuid, PomodoroRun, UuidOrder>;
    using PhaseEndHandler = std::function<void(const QUuid &, PomodoroPhase, const PomodoroRun &)>;
    using ZoneSource = std::function<QTimeZone()>;

    enum class Notifying { silently, tellingOwner };

    // How long after a phase end the alarm fires, so the end is certainly due when it does.
    static constexpr double alarmDelay = 0.05;
    // How late the alarm may come, so the system can bundle it with other wake-ups.
    static constexpr double alarmTolerance = 0.1;

    // Loads the stored runs, ends the phases that ended while no engine ran (telling nobody),
    // stores the result and sets the alarm. Everything given must outlive the engine; the zone
    // of the day keys is asked anew at each settlement.
    PomodoroEngine(UserDefaults &defaults, QString key, const Clock &clock, Scheduler &scheduler,
                   PellmarActivity &activity, ClockChanges &clockChanges, ZoneSource zone = {},
                   QObject *parent = nullptr);
    ~PomodoroEngine() override;

    const Runs &runs() const { return m_runs; }
    // Publishes; it neither stores nor sets the alarm.
    void setRuns(Runs runs);

    // Told of every phase that ended on time, after the runs were stored; the run is already
    // in its next phase. A phase noticed late is not told: its break did not start.
    void setOnPhaseEnd(PhaseEndHandler handler) { m_onPhaseEnd = std::move(handler); }

    // The stored run, or the default one; asking stores nothing.
    PomodoroRun run(const QUuid &id) const;
    void toggle(const QUuid &id);
    void skip(const QUuid &id);
    void reset(const QUuid &id);
    void setMinutes(qint64 minutes, PomodoroPhase phase, const QUuid &id);
    void remove(const QUuid &id);
    // Forgets every run whose id is not in `ids`; stores and re-arms only when one went.
    void keepOnly(const std::set<QUuid, UuidOrder> &ids);

    void settleAll(Notifying notifying);
    // Writes the runs that differ from the default run; removes the key when none does.
    void save();
    // Replaces the alarm by one for the earliest end, 0.05 s after it; none when nothing runs.
    void scheduleAlarm();
    // What the alarm was set for; none while it is not set.
    std::optional<ScheduledWork::Plan> alarmPlan() const;

Q_SIGNALS:
    void runsChanged();

private:
    void edit(const QUuid &id, const std::function<void(PomodoroRun &)> &change);
    void store(const QUuid &id, const PomodoroRun &run);
    void load();

    Runs m_runs;
    PhaseEndHandler m_onPhaseEnd;
    UserDefaults &m_defaults;
    QString m_key;
    const Clock &m_clock;
    Scheduler &m_scheduler;
    ZoneSource m_zone;
    ScheduledWork m_alarm;
};

} // namespace kit
