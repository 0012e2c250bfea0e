/*
 * Translates between the text ids and maps that views use and the typed runs of a pomodoro engine.
 * Reads build a fresh map at each call and keep no copy, so a countdown moves on only when the
 * view reads again. Changes go straight to the engine, whose signal is relayed without saying
 * which run changed.
 */
#include "kit/widgets/focus/qml/PomodoroQml.h"

#include "kit/documents/common/DayStamp.h"
#include "kit/foundation/Clock.h"
#include "kit/foundation/UuidText.h"
#include "kit/widgets/focus/PomodoroEngine.h"

using namespace Qt::StringLiterals;

namespace kit {

namespace {

// An absent date becomes an invalid QVariant, which QML sees as undefined.
QVariant optionalDate(const std::optional<Date> &date)
{
    return date ? QVariant(date->toDateTime()) : QVariant();
}

// Both the time left and today's count depend on `now` and are fixed in the map, so the caller
// chooses the instant the whole map describes. `zone` decides where one day ends for the count.
QVariantMap runMap(const PomodoroRun &run, Date now, const QTimeZone &zone)
{
    return QVariantMap{
        {u"phase"_s, enumName(run.phase)},
        {u"title"_s, enumTitle(run.phase)},
        {u"isBreak"_s, isBreak(run.phase)},
        {u"duration"_s, run.duration},
        {u"endsAt"_s, optionalDate(run.endsAt)},
        {u"pausedLeft"_s, run.pausedLeft ? QVariant(*run.pausedLeft) : QVariant()},
        {u"isRunning"_s, run.isRunning()},
        {u"isPaused"_s, run.isPaused()},
        {u"isFresh"_s, run.isFresh()},
        {u"secondsLeft"_s, run.secondsLeft(now)},
        {u"fractionLeft"_s, run.fractionLeft(now)},
        {u"finished"_s, run.finished},
        {u"round"_s, run.round()},
        {u"roundsPerSet"_s, PomodoroRun::roundsPerSet},
        {u"todayCount"_s, run.todayCount(now, zone)},
        {u"focusMinutes"_s, run.lengths.minutes(PomodoroPhase::focus)},
        {u"shortBreakMinutes"_s, run.lengths.minutes(PomodoroPhase::shortBreak)},
        {u"longBreakMinutes"_s, run.lengths.minutes(PomodoroPhase::longBreak)},
    };
}

} // namespace

PomodoroQml::PomodoroQml(PomodoroEngine &engine, const Clock &clock, QObject *parent)
    : QObject(parent), m_engine(engine), m_clock(clock)
{
    connect(&engine, &PomodoroEngine::runsChanged, this, &PomodoroQml::runsChanged);
}

QVariantMap PomodoroQml::run(const QString &id) const
{
    const std::optional<QUuid> uuid = uuidFromText(id);
    // An id that does not read still yields a complete map, from a default run the engine never
    // sees, so a view's bindings find every key.
    return runMap(uuid ? m_engine.run(*uuid) : PomodoroRun::make({}), m_clock.now(), DayStamp::systemZone());
}

QVariantList PomodoroQml::timeline(const QString &id, int limit) const
{
    const std::optional<QUuid> uuid = uuidFromText(id);
    // Taken once, so that all entries count their days in the same zone.
    const QTimeZone zone = DayStamp::systemZone();
    const PomodoroRun current = uuid ? m_engine.run(*uuid) : PomodoroRun::make({});
    QVariantList entries;
    for (const auto &[at, state] : current.timeline(m_clock.now(), limit, zone)) {
        // Each state is measured at its own instant, not at the present one: an entry 10 minutes
        // ahead shows the seconds left as they will be then.
        QVariantMap entry = runMap(state, at, zone);
        entry.insert(u"at"_s, at.toDateTime());
        entries.append(entry);
    }
    return entries;
}

void PomodoroQml::toggle(const QString &id)
{
    if (const std::optional<QUuid> uuid = uuidFromText(id))
        m_engine.toggle(*uuid);
}

void PomodoroQml::skip(const QString &id)
{
    if (const std::optional<QUuid> uuid = uuidFromText(id))
        m_engine.skip(*uuid);
}

void PomodoroQml::reset(const QString &id)
{
    if (const std::optional<QUuid> uuid = uuidFromText(id))
        m_engine.reset(*uuid);
}

void PomodoroQml::setMinutes(int minutes, const QString &phase, const QString &id)
{
    const std::optional<QUuid> uuid = uuidFromText(id);
    const std::optional<PomodoroPhase> named = enumFromName<PomodoroPhase>(phase);
    // Both names must read before anything changes. The minutes are passed on as given, with no
    // range applied here.
    if (uuid && named)
        m_engine.setMinutes(minutes, *named, *uuid);
}

void PomodoroQml::remove(const QString &id)
{
    if (const std::optional<QUuid> uuid = uuidFromText(id))
        m_engine.remove(*uuid);
}

} // namespace kit
