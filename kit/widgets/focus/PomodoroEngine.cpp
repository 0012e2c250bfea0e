/*
 * Changes work on copies: edit() takes the stored or default run, applies one change, then stores
 * it, saves all runs and sets the single alarm anew. Time enters through settleAll(), reached from
 * the alarm, a wake or a clock change, which ends due phases, saves, re-arms and only then tells
 * the owner. All of this turns on the map m_runs, which save() writes as one JSON object under one
 * key and load() reads back during construction.
 */
#include "kit/widgets/focus/PomodoroEngine.h"

#include "kit/concurrency/Scheduler.h"
#include "kit/documents/common/DayStamp.h"
#include "kit/files/UserDefaults.h"
#include "kit/foundation/Clock.h"
#include "kit/foundation/ClockChanges.h"
#include "kit/foundation/UuidText.h"
#include "kit/json/Json.h"
#include "kit/system/PellmarActivity.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

#include <algorithm>
#include <utility>

namespace kit {

PomodoroEngine::PomodoroEngine(UserDefaults &defaults, QString key, const Clock &clock, Scheduler &scheduler,
                               PellmarActivity &activity, ClockChanges &clockChanges, ZoneSource zone, QObject *parent)
    : QObject(parent), m_defaults(defaults), m_key(std::move(key)), m_clock(clock), m_scheduler(scheduler),
      m_zone(zone ? std::move(zone) : ZoneSource(&DayStamp::systemZone))
{
    load();
    // No handler can be set yet, so nobody could be told. This call also saves and sets the first
    // alarm, which load() does not do.
    settleAll(Notifying::silently);
    // Both outlive nothing they are told about: they keep their handlers, which hold the
    // engine weakly and do nothing once it is gone.
    const QPointer<PomodoroEngine> self(this);
    const auto settle = [self] {
        if (self)
            self->settleAll(Notifying::tellingOwner);
    };
    activity.onWake(settle);
    clockChanges.onChange(settle);
}

PomodoroEngine::~PomodoroEngine() = default;

void PomodoroEngine::setRuns(Runs runs)
{
    // Equal runs send no signal, so a listener that writes back what it just read stops here.
    if (runs == m_runs)
        return;
    m_runs = std::move(runs);
    Q_EMIT runsChanged();
}

PomodoroRun PomodoroEngine::run(const QUuid &id) const
{
    const auto found = m_runs.find(id);
    // An unknown id yields a default run by value and adds nothing to the map. Through edit(), the
    // first toggle of a new id therefore starts a 25-minute focus.
    return found != m_runs.end() ? found->second : PomodoroRun::make({});
}

void PomodoroEngine::toggle(const QUuid &id)
{
    edit(id, [now = m_clock.now()](PomodoroRun &run) { run.toggle(now); });
}

void PomodoroEngine::skip(const QUuid &id)
{
    edit(id, [now = m_clock.now()](PomodoroRun &run) { run.skip(now); });
}

void PomodoroEngine::reset(const QUuid &id)
{
    edit(id, [](PomodoroRun &run) { run.reset(); });
}

void PomodoroEngine::setMinutes(qint64 minutes, PomodoroPhase phase, const QUuid &id)
{
    edit(id, [minutes, phase](PomodoroRun &run) { run.setMinutes(minutes, phase); });
}

void PomodoroEngine::remove(const QUuid &id)
{
    // The signal goes out only when a run was there; saving and re-arming happen either way.
    if (m_runs.erase(id) > 0)
        Q_EMIT runsChanged();
    save();
    scheduleAlarm();
}

void PomodoroEngine::keepOnly(const std::set<QUuid, UuidOrder> &ids)
{
    const auto removed = std::erase_if(m_runs, [&ids](const auto &entry) { return !ids.contains(entry.first); });
    if (removed == 0)
        return;
    Q_EMIT runsChanged();
    save();
    scheduleAlarm();
}

void PomodoroEngine::settleAll(Notifying notifying)
{
    const Date now = m_clock.now();
    const QTimeZone zone = m_zone();
    QList<std::pair<QUuid, PomodoroPhase>> fired;
    // store() emits runsChanged, and a listener may edit or remove runs from there, so the loop
    // walks a copy whose iterators stay valid.
    const Runs snapshot = m_runs;
    for (const auto &[id, stored] : snapshot) {
        PomodoroRun settled = stored;
        // One call per run is enough: a focus ended on time starts its break from `now`, at least
        // a minute long, and any other ending leaves the run idle.
        const PomodoroRun::Ending ending = settled.settle(now, zone);
        if (ending.kind == PomodoroRun::Ending::Kind::ended)
            fired.append({id, ending.phase});
        if (!(settled == stored))
            store(id, settled);
    }
    // Saving and arming come before the handlers, so edits a handler makes are saved and armed
    // after these and stand.
    save();
    scheduleAlarm();
    if (notifying != Notifying::tellingOwner)
        return;
    for (const auto &[id, phase] : std::as_const(fired)) {
        // Looked up again because an earlier handler call may have removed this run; its phase end
        // is then not told.
        const auto found = m_runs.find(id);
        // The handler may edit the runs; it gets its own copies, not references into them.
        if (found != m_runs.end() && m_onPhaseEnd)
            m_onPhaseEnd(QUuid(id), phase, PomodoroRun(found->second));
    }
}

void PomodoroEngine::save()
{
    const PomodoroRun standard = PomodoroRun::make({});
    QJsonObject stored;
    for (const auto &[id, run] : m_runs) {
        // Leaving out default runs loses nothing, since run() gives the same value for an id it
        // does not find.
        if (!(run == standard))
            stored.insert(uuidText(id), run.toJson());
    }
    if (stored.isEmpty())
        m_defaults.remove(m_key);
    else
        m_defaults.setData(m_key, QJsonDocument(stored).toJson(QJsonDocument::Compact));
}

void PomodoroEngine::scheduleAlarm()
{
    // Cancelled first, so no old alarm remains when the search below finds no running run.
    m_alarm.cancel();
    std::optional<Date> earliest;
    for (const auto &[id, run] : m_runs) {
        if (run.endsAt && (!earliest || *run.endsAt < *earliest))
            earliest = run.endsAt;
    }
    if (!earliest)
        return;
    const Date now = m_clock.now();
    // An overdue end counts as `now`, which keeps the delay positive: an end 10 s ago fires in
    // 0.05 s, one 60 s ahead in 60.05 s.
    const Date fire = std::max(now, *earliest).adding(alarmDelay);
    m_alarm = m_scheduler.after(fire.secondsSince(now), this, [this] { settleAll(Notifying::tellingOwner); },
                                alarmTolerance);
}

std::optional<ScheduledWork::Plan> PomodoroEngine::alarmPlan() const
{
    if (!m_alarm.isActive())
        return std::nullopt;
    return m_alarm.plan();
}

void PomodoroEngine::edit(const QUuid &id, const std::function<void(PomodoroRun &)> &change)
{
    PomodoroRun changed = run(id);
    change(changed);
    store(id, changed);
    save();
    scheduleAlarm();
}

void PomodoroEngine::store(const QUuid &id, const PomodoroRun &run)
{
    // The signal precedes the save and the new alarm in both callers, so listeners see the new
    // runs while the stored value is still the old one.
    m_runs.insert_or_assign(id, run);
    Q_EMIT runsChanged();
}

void PomodoroEngine::load()
{
    const std::optional<QByteArray> data = m_defaults.data(m_key);
    // Without a readable JSON object the engine starts with no runs, and the constructor's save
    // then removes the key.
    if (!data)
        return;
    const QJsonDocument document = kit::json::parseDocumentOrNull(*data);
    if (!document.isObject())
        return;
    const QJsonObject object = document.object();
    for (auto entry = object.begin(); entry != object.end(); ++entry) {
        // An entry under a key that is no id, or that holds no object, is dropped; the others
        // are kept, and the save after loading writes the value without it.
        const std::optional<QUuid> id = uuidFromText(entry.key());
        if (!id)
            continue;
        if (json::Result<PomodoroRun> run = json::Codec<PomodoroRun>::read(entry.value()))
            m_runs.insert_or_assign(*id, std::move(*run));
    }
}

} // namespace kit
