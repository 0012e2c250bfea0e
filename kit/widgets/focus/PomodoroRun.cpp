/*
 * Moves one timer through its phases by changing a plain value, with each instant handed in by the
 * caller. settle() finds out whether an end is due and how late it is, skip() forces one, and both
 * go through advance(), which tallies a finished focus through record(), picks the next phase and
 * decides whether it starts at once. timeline() plays settle() forward on a copy. fromJson()
 * brings stored numbers back into the ranges the other methods count on.
 */
#include "kit/widgets/focus/PomodoroRun.h"

#include "kit/documents/common/DayStamp.h"

#include <QJsonArray>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace kit {

namespace {

// Seconds rounded up to a whole number, never below 0 and held within 64 bits: a stored end
// far in the future must not overflow the count.
qint64 wholeSecondsUp(double seconds)
{
    // Written as a negation so that NaN, which fails every comparison, also gives 0 instead of
    // reaching the cast.
    if (!(seconds > 0))
        return 0;
    const double up = std::ceil(seconds);
    // The limit lies just below the largest qint64, about 9.22e18; casting a double beyond that
    // range is undefined.
    if (up >= 9.2e18)
        return std::numeric_limits<qint64>::max();
    return static_cast<qint64>(up);
}

} // namespace

PomodoroRun PomodoroRun::make(const PomodoroLengths &lengths)
{
    return PomodoroRun{.duration = lengths.seconds(PomodoroPhase::focus), .lengths = lengths};
}

qint64 PomodoroRun::secondsLeft(Date now) const
{
    if (!endsAt)
        return pausedLeft.value_or(duration);
    return wholeSecondsUp(endsAt->secondsSince(now));
}

double PomodoroRun::remaining(Date now) const
{
    if (!endsAt)
        return static_cast<double>(pausedLeft.value_or(duration));
    return std::max(endsAt->secondsSince(now), 0.0);
}

double PomodoroRun::fractionLeft(Date now) const
{
    if (duration <= 0)
        return 0.0;
    // The share can pass 1 when the clock was set back during the phase, hence the clamp; NaN is
    // tested apart because clamp would let it through.
    const double fraction = remaining(now) / static_cast<double>(duration);
    return std::isnan(fraction) ? 0.0 : std::clamp(fraction, 0.0, 1.0);
}

qint64 PomodoroRun::round() const
{
    // With two sessions finished, the next focus is round 3, and its break, with three finished,
    // is round 3 too. A break reached by skipping the first focus has 0 finished and is lifted to
    // 1.
    const qint64 raw = phase == PomodoroPhase::focus ? finished + 1 : finished;
    return std::clamp<qint64>(raw, 1, roundsPerSet);
}

qint64 PomodoroRun::todayCount(Date now, const QTimeZone &zone) const
{
    // Nothing clears the tally at midnight; an older day simply reads as 0 until record() starts a
    // new one.
    return day == dayKey(now, zone) ? count : 0;
}

QList<PomodoroSession> PomodoroRun::todaySessions(Date now, const QTimeZone &zone) const
{
    return day == dayKey(now, zone) ? sessions : QList<PomodoroSession>{};
}

QString PomodoroRun::dayKey(Date date, const QTimeZone &zone)
{
    return DayStamp::string(date, zone);
}

void PomodoroRun::toggle(Date now)
{
    if (!endsAt) {
        endsAt = now.adding(static_cast<double>(pausedLeft.value_or(duration)));
        pausedLeft.reset();
        return;
    }
    // Rounding up means 599.3 s left is kept as 600. An overdue run pauses at 0 and is due again
    // as soon as it resumes.
    pausedLeft = wholeSecondsUp(endsAt->secondsSince(now));
    endsAt.reset();
}

void PomodoroRun::reset()
{
    phase = PomodoroPhase::focus;
    duration = lengths.seconds(PomodoroPhase::focus);
    endsAt.reset();
    pausedLeft.reset();
    finished = 0;
}

void PomodoroRun::skip(Date now)
{
    // The zone only matters when a session is recorded, which a skip never does.
    advance(PhaseChange::skip, now, QTimeZone::utc());
}

void PomodoroRun::setMinutes(qint64 minutes, PomodoroPhase forPhase)
{
    lengths.setMinutes(minutes, forPhase);
    // A running or paused phase keeps the duration it began with; the new length applies when
    // advance() or reset() next enters that phase.
    if (forPhase == phase && !isActive())
        duration = lengths.seconds(phase);
}

PomodoroRun::Ending PomodoroRun::settle(Date now, const QTimeZone &zone)
{
    if (!endsAt || *endsAt > now)
        return Ending::none();
    const PomodoroPhase ended = phase;
    // Exactly 120 s after the end is still on time; 121 s is late. An end equal to `now` is
    // already due.
    const bool late = now.secondsSince(*endsAt) > lateAfter;
    advance(late ? PhaseChange::late : PhaseChange::onTime, now, zone);
    return late ? Ending::endedLate(ended) : Ending::ended(ended);
}

void PomodoroRun::advance(PhaseChange change, Date now, const QTimeZone &zone)
{
    const bool recording = change != PhaseChange::skip;
    const bool wasRunning = endsAt.has_value();
    // Both are read before the code below overwrites them: the old end is needed for a late
    // session, the old phase for deciding on the start.
    const Date end = endsAt.value_or(now);
    const PomodoroPhase ended = phase;
    if (isBreak(phase)) {
        // Leaving the long break closes the set, whether it ran out or was skipped.
        if (phase == PomodoroPhase::longBreak)
            finished = 0;
        phase = PomodoroPhase::focus;
    } else {
        if (recording) {
            finished = std::min<qint64>(finished, std::numeric_limits<qint64>::max() - 1) + 1;
            // A late session ends when it was due, not when it was noticed. The minutes are whole
            // ones: 1500 s gives 25.
            const PomodoroSession session{.end = change == PhaseChange::late ? end : now, .minutes = duration / 60};
            record(session, now, zone);
        }
        // The fourth finished focus leads to the long break. A skipped focus adds nothing, so with
        // three finished it leads to a short one.
        phase = finished >= roundsPerSet ? PomodoroPhase::longBreak : PomodoroPhase::shortBreak;
    }
    duration = lengths.seconds(phase);
    pausedLeft.reset();
    // Only a focus ended on time starts its successor by itself; an ended break or a late end
    // leaves the run idle. A skip keeps a running timer running, and a paused or idle one becomes
    // idle.
    const bool startsAtOnce =
        recording ? (ended == PomodoroPhase::focus && change == PhaseChange::onTime) : wasRunning;
    if (startsAtOnce)
        endsAt = now.adding(static_cast<double>(duration));
    else
        endsAt.reset();
}

void PomodoroRun::record(const PomodoroSession &session, Date now, const QTimeZone &zone)
{
    const QString key = dayKey(now, zone);
    if (day != key) {
        day = key;
        count = 0;
        sessions.clear();
    }
    if (count < std::numeric_limits<qint64>::max())
        ++count;
    sessions.append(session);
    // Drops the oldest first: the 25th session pushes out the first, while `count` reads 25.
    if (sessions.size() > keptSessions)
        sessions.remove(0, sessions.size() - keptSessions);
}

QList<PomodoroRun::TimelineEntry> PomodoroRun::timeline(Date from, qint64 limit, const QTimeZone &zone) const
{
    PomodoroRun state = *this;
    // Settled first, so a phase already over at `from` does not appear as the current one.
    state.settle(from, zone);
    QList<TimelineEntry> entries{{from, state}};
    while (limit >= 2 && entries.size() < limit) {
        if (!state.endsAt || !(*state.endsAt > entries.back().first))
            break;
        const Date end = *state.endsAt;
        // Settling exactly at the end makes it on time, so a 25-minute focus started at 0 gives
        // entries at 0, 25 and 30 minutes, the last one idle.
        state.settle(end, zone);
        entries.append({end, state});
    }
    return entries;
}

json::Result<PomodoroRun> PomodoroRun::fromJson(const QJsonObject &object)
{
    PomodoroRun run;
    run.lengths = json::Codec<PomodoroLengths>::read(object.value("lengths"_L1)).value_or(PomodoroLengths{});
    const json::Result<QString> phaseName = json::Codec<QString>::read(object.value("phase"_L1));
    run.phase = phaseName ? enumFromName<PomodoroPhase>(*phaseName).value_or(PomodoroPhase::focus) : PomodoroPhase::focus;
    const json::Result<qint64> duration = json::Codec<qint64>::read(object.value("duration"_L1));
    // Needs the lengths and the phase read above for its fallback. A stored 0 or negative number
    // becomes 1.
    run.duration = duration ? std::max<qint64>(*duration, 1) : run.lengths.seconds(run.phase);
    if (const json::Result<Date> endsAt = json::Codec<Date>::read(object.value("endsAt"_L1)))
        run.endsAt = *endsAt;
    // A run is never both running and paused: a stored end wins over a stored pause.
    if (!run.endsAt) {
        if (const json::Result<qint64> left = json::Codec<qint64>::read(object.value("pausedLeft"_L1)))
            run.pausedLeft = std::max<qint64>(*left, 0);
    }
    // Held to 0…4, so a stored 9 counts as a full set and the next finished focus leads to the
    // long break.
    run.finished = std::clamp<qint64>(json::Codec<qint64>::read(object.value("finished"_L1)).value_or(0), 0, roundsPerSet);
    if (const json::Result<QString> day = json::Codec<QString>::read(object.value("day"_L1)))
        run.day = *day;
    run.count = std::max<qint64>(json::Codec<qint64>::read(object.value("count"_L1)).value_or(0), 0);
    run.sessions = json::ListCodec<QList<PomodoroSession>>::read(object.value("sessions"_L1)).value_or(QList<PomodoroSession>{});
    return run;
}

QJsonObject PomodoroRun::toJson() const
{
    QJsonObject object{{"phase"_L1, enumName(phase)},
                       {"duration"_L1, duration},
                       {"finished"_L1, finished},
                       {"lengths"_L1, lengths.toJson()},
                       {"count"_L1, count},
                       {"sessions"_L1, json::ListCodec<QList<PomodoroSession>>::write(sessions)}};
    if (endsAt)
        object.insert("endsAt"_L1, endsAt->toJson());
    if (pausedLeft)
        object.insert("pausedLeft"_L1, *pausedLeft);
    if (day)
        object.insert("day"_L1, *day);
    return object;
}

} // namespace kit
