/*
 * Checks the pomodoro value type on its own: every moment is passed in as a Date and every time
 * zone as an argument, so no clock or event loop is needed. Most tests build a run with make(),
 * start it with toggle(), move it on with settle() or skip() at chosen moments, and compare the
 * fields left behind. The expected numbers rest on the default lengths of 25, 5 and 15 minutes, so
 * a changed default shifts many of them.
 */
#include "kit/widgets/focus/PomodoroRun.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>

#include <limits>

using namespace Qt::StringLiterals;

namespace {

using kit::Date;
using kit::PomodoroLengths;
using kit::PomodoroPhase;
using kit::PomodoroRun;
using kit::PomodoroSession;
using Ending = PomodoroRun::Ending;

const QTimeZone utc = QTimeZone::utc();
// 2024-01-03 10:00:00 UTC.
constexpr Date ten{725968800};

// Takes minutes and hands Date seconds, so at(-25) is 09:35 and at(5) is 10:05 on the same day.
Date at(double minutesAfterTen)
{
    return ten.adding(minutesAfterTen * 60);
}

// EXPECT_TRUE does not stop the test, so a failed read is reported with its JSON and the test goes
// on with a default run. A mistyped literal that is not JSON gives an empty object, which decodes
// like "{}".
PomodoroRun decoded(const char *json)
{
    const auto run = kit::json::Codec<PomodoroRun>::read(QJsonDocument::fromJson(json).object());
    EXPECT_TRUE(run.has_value()) << json;
    return run.value_or(PomodoroRun{});
}

// A focus of 25 minutes started so that it ends at 10:00.
PomodoroRun focusEndingAtTen()
{
    PomodoroRun run = PomodoroRun::make({});
    run.toggle(at(-25));
    return run;
}

} // namespace

TEST(PomodoroRun, DefaultsPhasesAndLengths)
{
    const PomodoroRun run = PomodoroRun::make({});
    EXPECT_EQ(run.duration, 1500);
    EXPECT_TRUE(run.isFresh());
    EXPECT_EQ(run, PomodoroRun{});
    EXPECT_EQ(kit::enumTitle(PomodoroPhase::shortBreak), u"Short break"_s);
    EXPECT_TRUE(kit::isBreak(PomodoroPhase::longBreak));
    EXPECT_FALSE(kit::isBreak(PomodoroPhase::focus));
    EXPECT_FALSE(kit::enumFromName<PomodoroPhase>(u"nap").has_value());
    EXPECT_FALSE(kit::json::Codec<PomodoroPhase>::read(QJsonValue(u"nap"_s)).has_value());

    // Minutes are held to 1 through 180 before they become seconds: 0 and -4 give 1 minute (60 s),
    // 500 gives 180 minutes (10800 s), and 40 passes unchanged as 2400 s. setMinutes() returns the
    // minutes it stored, after the same limits.
    for (const auto &[minutes, seconds] : {std::pair<qint64, qint64>{0, 60}, {-4, 60}, {500, 10800}, {40, 2400}}) {
        PomodoroLengths lengths{.focus = minutes};
        EXPECT_EQ(PomodoroRun::make(lengths).duration, seconds) << minutes;
        EXPECT_EQ(lengths.setMinutes(minutes, PomodoroPhase::longBreak), seconds / 60);
        EXPECT_EQ(lengths.longBreak, seconds / 60);
    }
}

TEST(PomodoroRun, DecodesLenientlyAndRoundTrips)
{
    EXPECT_EQ(decoded("{}"), PomodoroRun::make({}));
    // A run is either running or paused. When stored data claims both, the end wins and the paused
    // rest is dropped.
    const PomodoroRun both = decoded(R"({"endsAt": 100.5, "pausedLeft": 30})");
    EXPECT_EQ(both.endsAt, Date{100.5});
    EXPECT_FALSE(both.pausedLeft.has_value());

    // Each bad field is repaired by itself and the good ones stay: an unknown phase becomes focus,
    // 9 finished is cut to 4, and negative values rise to 0, but a duration to 1. The session list
    // is kept or dropped as a whole, so the second entry, which lacks its minutes, also costs the
    // first.
    const PomodoroRun repaired = decoded(R"({"phase": "nap", "finished": 9, "duration": 0, "count": -2,
        "lengths": {"focus": "x", "shortBreak": 7}, "pausedLeft": -5, "day": "2024-01-03",
        "sessions": [{"end": 1, "minutes": 25}, {"end": 2}]})");
    EXPECT_EQ(repaired.phase, PomodoroPhase::focus);
    EXPECT_EQ(repaired.finished, 4);
    EXPECT_EQ(repaired.duration, 1);
    EXPECT_EQ(repaired.count, 0);
    EXPECT_EQ(repaired.lengths, (PomodoroLengths{.focus = 25, .shortBreak = 7, .longBreak = 15}));
    EXPECT_EQ(repaired.pausedLeft, 0);
    EXPECT_EQ(repaired.day, u"2024-01-03"_s);
    EXPECT_TRUE(repaired.sessions.isEmpty());
    EXPECT_EQ(decoded(R"({"finished": -3, "phase": "longBreak", "lengths": {"longBreak": 500}})").finished, 0);
    // With no stored duration it follows from the phase and its length: 500 minutes is cut to 180,
    // which makes 10800 s.
    EXPECT_EQ(decoded(R"({"phase": "longBreak", "lengths": {"longBreak": 500}})").duration, 10800);
    // A number given as text is not converted, and a count of 2^63, one past the largest qint64,
    // falls back to 0 instead of wrapping.
    EXPECT_EQ(decoded(R"({"duration": "1500", "count": 9223372036854775808})"), PomodoroRun{});
    EXPECT_FALSE(kit::json::Codec<PomodoroRun>::read(QJsonValue(QJsonArray{})).has_value());

    PomodoroRun full = focusEndingAtTen();
    full.settle(ten, utc);
    // Settling at 10:00 started a 5 minute break, so pausing at 10:01 leaves 240 s and no end to
    // write.
    full.toggle(at(1));
    const QJsonObject written = full.toJson();
    EXPECT_FALSE(written.contains(u"endsAt"_s));
    EXPECT_EQ(written.value(u"pausedLeft"_s).toInteger(), 240);
    EXPECT_EQ(decoded(QJsonDocument(written).toJson().constData()), full);
}

TEST(PomodoroRun, TimeLeftAndPausing)
{
    PomodoroRun run = PomodoroRun::make({});
    EXPECT_EQ(run.fractionLeft(ten), 1.0);
    run.toggle(ten);
    // Whole seconds are rounded up: with 10.2 s to go the count shows 11, so it reaches 0 at the
    // end and not before it.
    const Date almost = run.endsAt->adding(-10.2);
    EXPECT_EQ(run.secondsLeft(almost), 11);
    EXPECT_NEAR(run.remaining(almost), 10.2, 1e-6);
    EXPECT_DOUBLE_EQ(run.fractionLeft(run.endsAt->adding(-750)), 0.5);
    EXPECT_EQ(run.secondsLeft(run.endsAt->adding(3)), 0);

    PomodoroRun paused = run;
    paused.toggle(almost);
    // Pausing stores the rounded count, so resuming at 10:00 ends 11 s later, not 10.2 s.
    EXPECT_EQ(paused.pausedLeft, 11);
    EXPECT_FALSE(paused.isRunning());
    paused.toggle(ten);
    EXPECT_EQ(paused.endsAt, ten.adding(11));

    PomodoroRun late = run;
    // A pause 3 s past the end keeps 0 seconds, not -3.
    late.toggle(run.endsAt->adding(3));
    EXPECT_EQ(late.pausedLeft, 0);

    // An end stored far beyond any count of seconds still reads as a whole number.
    PomodoroRun far = run;
    far.endsAt = Date{1e300};
    EXPECT_EQ(far.secondsLeft(ten), std::numeric_limits<qint64>::max());
    // A zero duration must give the fraction 0 and not a division by zero.
    far.duration = 0;
    EXPECT_EQ(far.fractionLeft(ten), 0.0);
}

TEST(PomodoroRun, SettlesOnTimeAndLate)
{
    struct Case {
        double overdue;
        Ending ending;
    };
    // The limit between ended and ended late is 120 s and belongs to the on-time side; one second
    // before the end nothing happens.
    for (const Case &c : {Case{-1, Ending::none()}, Case{0, Ending::ended(PomodoroPhase::focus)},
                          Case{120.0, Ending::ended(PomodoroPhase::focus)},
                          Case{120.5, Ending::endedLate(PomodoroPhase::focus)}}) {
        PomodoroRun run = focusEndingAtTen();
        EXPECT_EQ(run.settle(ten.adding(c.overdue), utc), c.ending) << c.overdue;
    }

    PomodoroRun onTime = focusEndingAtTen();
    onTime.settle(ten, utc);
    EXPECT_EQ(onTime.phase, PomodoroPhase::shortBreak);
    EXPECT_EQ(onTime.finished, 1);
    EXPECT_EQ(onTime.endsAt, at(5));
    EXPECT_EQ(onTime.sessions, (QList<PomodoroSession>{{.end = ten, .minutes = 25}}));
    EXPECT_EQ(onTime.sessions.front().start(), at(-25));
    EXPECT_EQ(onTime.day, u"2024-01-03"_s);
    EXPECT_EQ(onTime.round(), 1);

    PomodoroRun late = focusEndingAtTen();
    // Noticed half an hour late, the focus is still recorded with its due end of 10:00, but the
    // break waits idle with its full 300 s instead of starting.
    EXPECT_EQ(late.settle(at(30), utc), Ending::endedLate(PomodoroPhase::focus));
    EXPECT_EQ(late.sessions, (QList<PomodoroSession>{{.end = ten, .minutes = 25}}));
    EXPECT_EQ(late.phase, PomodoroPhase::shortBreak);
    EXPECT_FALSE(late.isActive());
    EXPECT_EQ(late.duration, 300);

    // The end of a break leaves focus idle.
    EXPECT_EQ(onTime.settle(at(5), utc), Ending::ended(PomodoroPhase::shortBreak));
    EXPECT_EQ(onTime.phase, PomodoroPhase::focus);
    EXPECT_FALSE(onTime.isActive());
    EXPECT_EQ(onTime.round(), 2);
}

TEST(PomodoroRun, SetsOfFourAndSkips)
{
    PomodoroRun run = PomodoroRun::make({});
    // With three finished, this focus is the fourth, so a long break follows. The round stays 4
    // during that break, and the break's end clears the set.
    run.finished = 3;
    run.toggle(ten);
    run.settle(*run.endsAt, utc);
    EXPECT_EQ(run.phase, PomodoroPhase::longBreak);
    EXPECT_EQ(run.duration, 900);
    EXPECT_EQ(run.round(), 4);
    run.settle(*run.endsAt, utc);
    EXPECT_EQ(run.phase, PomodoroPhase::focus);
    EXPECT_EQ(run.finished, 0);
    EXPECT_FALSE(run.isActive());

    PomodoroRun skipped = PomodoroRun::make({});
    skipped.finished = 3;
    // A skipped focus counts neither towards the set nor the day, so finished stays 3 and a short
    // break comes next. An idle run stays idle after a skip.
    skipped.skip(ten);
    EXPECT_EQ(skipped.phase, PomodoroPhase::shortBreak);
    EXPECT_EQ(skipped.finished, 3);
    EXPECT_EQ(skipped.count, 0);
    EXPECT_FALSE(skipped.isActive());

    PomodoroRun running = PomodoroRun::make({});
    running.finished = 4;
    running.toggle(ten);
    // A running run keeps running through a skip, and the new phase starts at the skip: 15 minutes
    // from 10:01 end at 10:16, then 25 minutes from 10:02 end at 10:27. Skipping the long break
    // clears the set, as finishing it does.
    running.skip(at(1));
    EXPECT_EQ(running.phase, PomodoroPhase::longBreak);
    EXPECT_EQ(running.endsAt, at(16));
    running.skip(at(2));
    EXPECT_EQ(running.finished, 0);
    EXPECT_EQ(running.endsAt, at(27));

    running.finished = 2;
    running.reset();
    EXPECT_EQ(running, PomodoroRun::make({}));
}

TEST(PomodoroRun, DailyTally)
{
    PomodoroRun run = PomodoroRun::make({});
    for (int i = 0; i < 25; ++i)
        run.record({.end = at(i), .minutes = i}, at(i), utc);
    // The count goes on past the 24 sessions kept. The 25th record pushed out the oldest, the one
    // with 0 minutes, so the list now begins with 1.
    EXPECT_EQ(run.count, 25);
    ASSERT_EQ(run.sessions.size(), 24);
    EXPECT_EQ(run.sessions.front().minutes, 1);
    EXPECT_EQ(run.todayCount(ten, utc), 25);
    EXPECT_EQ(run.todaySessions(ten, utc).size(), 24);

    // Noticed just after midnight: the new day's tally starts, though the session ended the day before.
    PomodoroRun nightly = PomodoroRun::make({});
    const Date midnight{726019200};
    // The focus ends 200 s before midnight and is settled 30 s after it, so it is 230 s overdue
    // and past the 120 s limit.
    nightly.toggle(midnight.adding(-1500 - 200));
    EXPECT_EQ(nightly.settle(midnight.adding(30), utc), Ending::endedLate(PomodoroPhase::focus));
    EXPECT_EQ(nightly.day, u"2024-01-04"_s);
    EXPECT_EQ(nightly.count, 1);
    EXPECT_EQ(nightly.sessions.front().end, midnight.adding(-200));
    // The stored day must match the day asked about; seen from 3 January, the tally kept for 4
    // January reads as empty.
    EXPECT_EQ(nightly.todayCount(midnight.adding(-100), utc), 0);
    EXPECT_TRUE(nightly.todaySessions(midnight.adding(-100), utc).isEmpty());
}

TEST(PomodoroRun, SetMinutesFollowsOnlyAnIdlePhase)
{
    PomodoroRun idle = PomodoroRun::make({});
    idle.setMinutes(40, PomodoroPhase::focus);
    EXPECT_EQ(idle.duration, 2400);
    idle.setMinutes(7, PomodoroPhase::shortBreak);
    EXPECT_EQ(idle.duration, 2400);

    PomodoroRun paused = PomodoroRun::make({});
    paused.toggle(ten);
    paused.toggle(at(1));
    // A paused phase has begun, so it keeps its 1500 s; the new length is stored for later phases.
    paused.setMinutes(40, PomodoroPhase::focus);
    EXPECT_EQ(paused.duration, 1500);
    EXPECT_EQ(paused.lengths.focus, 40);
}

TEST(PomodoroRun, Timeline)
{
    PomodoroRun run = PomodoroRun::make({});
    // Started at 09:45, the focus ends at 10:10 and its break at 10:15. The idle focus after that
    // has no end, so the timeline stops at three entries even with a limit of 10.
    run.toggle(at(-15));
    const auto entries = run.timeline(ten, 10, utc);
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[0].first, ten);
    EXPECT_EQ(entries[0].second, run);
    EXPECT_EQ(entries[1].first, at(10));
    EXPECT_EQ(entries[1].second.phase, PomodoroPhase::shortBreak);
    EXPECT_EQ(entries[1].second.finished, 1);
    EXPECT_EQ(entries[1].second.sessions.size(), 1);
    EXPECT_EQ(entries[2].first, at(15));
    EXPECT_EQ(entries[2].second.phase, PomodoroPhase::focus);
    EXPECT_FALSE(entries[2].second.isActive());
    EXPECT_EQ(entries[2].second.duration, 1500);
    // The present state is given even when the limit is 1, zero or negative.
    for (const qint64 limit : {1, 0, -3})
        EXPECT_EQ(run.timeline(ten, limit, utc).size(), 1) << limit;
    EXPECT_EQ(run.timeline(ten, 2, utc).size(), 2);

    PomodoroRun overdue = PomodoroRun::make({});
    // This focus ended at 09:55, so at 10:00 it is 300 s overdue. It is settled as late first, and
    // the idle break it leaves has no further change to list.
    overdue.toggle(at(-30));
    const auto late = overdue.timeline(ten, 10, utc);
    ASSERT_EQ(late.size(), 1);
    EXPECT_EQ(late[0].second.phase, PomodoroPhase::shortBreak);
    EXPECT_FALSE(late[0].second.isActive());
    EXPECT_EQ(late[0].second.sessions.front().end, at(-5));

    PomodoroRun paused = run;
    paused.toggle(ten);
    EXPECT_EQ(paused.timeline(ten, 10, utc).size(), 1);
}
