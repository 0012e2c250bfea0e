#pragma once

#include "kit/widgets/focus/PomodoroLengths.h"
#include "kit/widgets/focus/PomodoroPhase.h"
#include "kit/widgets/focus/PomodoroSession.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QTimeZone>

#include <optional>
#include <utility>

namespace kit {

// One pomodoro timer: its phase and timing, its round within a set of four, and its tally of
// the focus sessions finished on one day. A plain value: every rule that depends on time is
// told the instant, and the rules that look at the calendar day the time zone too.
//
// Running (`endsAt` set), paused (`pausedLeft` set) or idle (neither); never both.
struct PomodoroRun {
    // Finished focus sessions before a long break.
    static constexpr qint64 roundsPerSet = 4;
    // A phase end noticed later than this after `endsAt` is late: its break waits idle and
    // nobody is told, since a break that started while nobody was there would be a surprise.
    static constexpr double lateAfter = 120.0;
    // Sessions kept in the day's tally; `count` goes on past them.
    static constexpr qsizetype keptSessions = 24;

    // What looking at a run at an instant found.
    struct Ending {
        enum class Kind { none, ended, endedLate };
        Kind kind = Kind::none;
        PomodoroPhase phase = PomodoroPhase::focus;

        static Ending none() { return {}; }
        static Ending ended(PomodoroPhase phase) { return {Kind::ended, phase}; }
        static Ending endedLate(PomodoroPhase phase) { return {Kind::endedLate, phase}; }

        friend bool operator==(const Ending &a, const Ending &b)
        {
            return a.kind == b.kind && (a.kind == Kind::none || a.phase == b.phase);
        }
    };

    // How a phase comes to its end: skipped (nothing counts), or ended on time or late.
    enum class PhaseChange { skip, onTime, late };

    using TimelineEntry = std::pair<Date, PomodoroRun>;

    PomodoroPhase phase = PomodoroPhase::focus;
    qint64 duration = 25 * 60;
    std::optional<Date> endsAt;
    std::optional<qint64> pausedLeft;
    qint64 finished = 0;
    PomodoroLengths lengths;
    std::optional<QString> day;
    qint64 count = 0;
    QList<PomodoroSession> sessions;

    // Idle at the first focus of a set, with these lengths.
    static PomodoroRun make(const PomodoroLengths &lengths);

    bool isRunning() const { return endsAt.has_value(); }
    bool isPaused() const { return pausedLeft.has_value(); }
    bool isActive() const { return isRunning() || isPaused(); }
    bool isFresh() const { return phase == PomodoroPhase::focus && !isActive() && finished == 0; }

    // Whole seconds left, rounded up; never below 0.
    qint64 secondsLeft(Date now) const;
    double remaining(Date now) const;
    // The share of the phase still to go, 0…1; 0 for a phase without length.
    double fractionLeft(Date now) const;
    // The round within the set, 1…4: a break carries the round of the focus before it.
    qint64 round() const;

    qint64 todayCount(Date now, const QTimeZone &zone) const;
    QList<PomodoroSession> todaySessions(Date now, const QTimeZone &zone) const;
    static QString dayKey(Date date, const QTimeZone &zone);

    // Starts or resumes when not running, pauses when running.
    void toggle(Date now);
    // Back to the first focus of a set; the tally and the lengths stay.
    void reset();
    // Moves to the next phase without counting anything.
    void skip(Date now);
    // Changes one length; an idle run in that phase takes the new length at once.
    void setMinutes(qint64 minutes, PomodoroPhase phase);
    // Ends the phase when it is due.
    Ending settle(Date now, const QTimeZone &zone);
    void advance(PhaseChange change, Date now, const QTimeZone &zone);
    // Adds a finished session to the tally of the day `now` falls on.
    void record(const PomodoroSession &session, Date now, const QTimeZone &zone);

    // The run now and at each of its coming phase ends, each as it stands from that instant
    // on: at most three entries for a focus, two for a break, one for an idle or paused run.
    // A limit below 2 gives the first entry only.
    QList<TimelineEntry> timeline(Date from, qint64 limit, const QTimeZone &zone) const;

    // Reads each key on its own and repairs what it can; fails only for a value that is not an
    // object (through the codec).
    static json::Result<PomodoroRun> fromJson(const QJsonObject &object);
    QJsonObject toJson() const;

    friend bool operator==(const PomodoroRun &, const PomodoroRun &) = default;
};

} // namespace kit
