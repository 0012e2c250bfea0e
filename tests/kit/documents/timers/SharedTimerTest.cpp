/*
 * Tests a countdown timer in its three phases: running towards endDate, paused with the seconds
 * left in pausedRemaining, or finished with finishedAt set. The helpers build a timer in each
 * phase around one fixed moment, and the tests pass moments in, so nothing waits. The calls that
 * change a timer return whether they applied. The duration follows added and removed time, while
 * initialDuration keeps the first length for a restart. Reading from JSON drops a timer whose
 * fields do not agree with its phase.
 */
#include "kit/documents/timers/SharedTimer.h"
#include "kit/documents/timers/SharedTimers.h"

#include <gtest/gtest.h>

#include <QJsonDocument>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

using kit::Date;
using kit::SharedTimer;
using kit::SharedTimers;
using Phase = SharedTimer::Phase;

// Date 0, so the ends and overtimes the tables name are exact in binary.
constexpr Date now{0};
constexpr double infinity = std::numeric_limits<double>::infinity();

QUuid timerID(int n)
{
    return QUuid::fromString(u"7E000000-0000-4000-8000-%1"_s.arg(n, 12, 10, QChar(u'0')));
}

// Makes the timer at its full length and then moves only the end, so left may exceed the duration
// or be negative. A negative one gives a timer that is past its end but still in the running
// phase. The duration must be positive and finite, as make returns nothing otherwise and the
// result is dereferenced unchecked.
SharedTimer running(double left, double duration = 300)
{
    SharedTimer timer = *SharedTimer::make(std::nullopt, duration, now, std::nullopt, timerID(1));
    timer.endDate = now.adding(left);
    return timer;
}

// Pausing at now, when exactly held seconds are left, turns them into pausedRemaining.
SharedTimer paused(double held, double duration = 3600)
{
    SharedTimer timer = running(held, duration);
    timer.pause(now);
    return timer;
}

// The end lies before now, so the timer is due and finishes at now. Overtime counts from the end,
// not from finishedAt, and so reads ago seconds.
SharedTimer finished(double ago, double duration = 300)
{
    SharedTimer timer = running(-ago, duration);
    timer.finishIfDue(now, u"ringer"_s);
    return timer;
}

// The timers a stored document keeps of the one timer object given.
QList<SharedTimer> readTimer(const char *timer)
{
    const QByteArray json = "{\"timers\":[" + QByteArray(timer) + "]}";
    // A bad timer costs only itself: the document still reads, so value() holds and the list is
    // just empty.
    return SharedTimers::fromJson(QJsonDocument::fromJson(json).object()).value().timers;
}

} // namespace

TEST(SharedTimer, StoredTimersAreKeptOnlyWhenValid)
{
    struct Case {
        const char *timer;
        // The phase the timer is read with, or none if it is dropped. Where the text names no
        // known phase, the fields decide: finishedAt makes it finished, otherwise endDate running,
        // otherwise pausedRemaining paused.
        std::optional<Phase> kept;
    };
    // A running timer needs an endDate and a paused one a pausedRemaining of 0 or more. When the
    // phase is named, a field of another phase drops the timer; when it is inferred, a leftover
    // pausedRemaining does no harm. The duration must be a positive number that a double can hold,
    // so 1e300 passes, while 1e999, 0 and the text "90" do not.
    const Case cases[] = {
        {R"({"id":"7E000000-0000-4000-8000-000000000001","duration":90,"phase":"running","endDate":100})", Phase::running},
        {R"({"id":"7E000000-0000-4000-8000-000000000001","duration":90,"phase":"running"})", std::nullopt},
        {R"({"id":"7E000000-0000-4000-8000-000000000001","duration":90,"phase":"paused","endDate":100,"pausedRemaining":3})", std::nullopt},
        {R"({"id":"7E000000-0000-4000-8000-000000000001","duration":90,"phase":"paused"})", std::nullopt},
        {R"({"id":"7E000000-0000-4000-8000-000000000001","duration":90,"phase":"paused","pausedRemaining":0})", Phase::paused},
        {R"({"id":"7E000000-0000-4000-8000-000000000001","duration":90,"phase":"paused","pausedRemaining":-1})", std::nullopt},
        {R"({"id":"7E000000-0000-4000-8000-000000000001","duration":90,"phase":"running","endDate":100,"pausedRemaining":30})", std::nullopt},
        {R"({"id":"7E000000-0000-4000-8000-000000000001","duration":90,"endDate":100,"pausedRemaining":30})", Phase::running},
        {R"({"id":"7E000000-0000-4000-8000-000000000001","duration":90,"phase":"ringing","endDate":100,"finishedAt":101})", Phase::finished},
        {R"({"id":"7E000000-0000-4000-8000-000000000001","duration":90,"phase":5,"pausedRemaining":30})", Phase::paused},
        {R"({"id":"7E000000-0000-4000-8000-000000000001","duration":90})", std::nullopt},
        {R"({"id":"7E000000-0000-4000-8000-000000000001","duration":"90","phase":"paused","pausedRemaining":1})", std::nullopt},
        {R"({"id":"7E000000-0000-4000-8000-000000000001","duration":0,"phase":"paused","pausedRemaining":1})", std::nullopt},
        {R"({"id":"7E000000-0000-4000-8000-000000000001","phase":"paused","pausedRemaining":1})", std::nullopt},
        {R"({"id":"7E000000-0000-4000-8000-000000000001","duration":1e300,"phase":"paused","pausedRemaining":1})", Phase::paused},
        {R"({"id":"7E000000-0000-4000-8000-000000000001","duration":1e999,"phase":"paused","pausedRemaining":1})", std::nullopt},
        {R"({"id":"7E000000-0000-4000-8000-000000000001","duration":90,"phase":"running","endDate":"2024-01-05T10:00:00Z"})", std::nullopt},
        {R"({"id":"not-a-uuid","duration":90,"phase":"paused","pausedRemaining":1})", std::nullopt},
        {R"(7)", std::nullopt},
    };
    for (const Case &c : cases) {
        const QList<SharedTimer> kept = readTimer(c.timer);
        EXPECT_EQ(kept.size(), c.kept ? 1 : 0) << c.timer;
        if (c.kept && !kept.isEmpty()) {
            EXPECT_EQ(kept.front().phase, *c.kept) << c.timer;
            EXPECT_TRUE(kept.front().isValid()) << c.timer;
        }
    }
}

TEST(SharedTimer, MissingFieldsAreInferred)
{
    // No phase is named, so the end makes this a running timer and the 30 held seconds are
    // cleared. The creation is counted back from the end, 1000 - 300 = 700, and a label that is no
    // text is left out.
    const QList<SharedTimer> derived = readTimer(R"({"id":"7e000000-0000-4000-8000-000000000001","duration":300,"endDate":1000,"pausedRemaining":30,"label":5})");
    ASSERT_EQ(derived.size(), 1);
    EXPECT_EQ(derived[0].initialDuration, 300);
    EXPECT_EQ(derived[0].createdAt, Date{700});
    EXPECT_EQ(derived[0].pausedRemaining, std::nullopt);
    EXPECT_EQ(derived[0].label, std::nullopt);
    // Here the duration is filled in from initialDuration. Without an end there is nothing to
    // count back from, so the creation falls to distantPast.
    const QList<SharedTimer> noEnd = readTimer(R"({"id":"7E000000-0000-4000-8000-000000000001","initialDuration":90,"pausedRemaining":3})");
    ASSERT_EQ(noEnd.size(), 1);
    EXPECT_EQ(noEnd[0].duration, 90);
    EXPECT_EQ(noEnd[0].createdAt, kit::distantPast);

    // Written back: only what is present, and it reads as the same timer.
    const SharedTimer timer = paused(90);
    EXPECT_EQ(timer.toJson().keys(),
              (QStringList{u"createdAt"_s, u"duration"_s, u"id"_s, u"initialDuration"_s, u"pausedRemaining"_s, u"phase"_s}));
    EXPECT_EQ(SharedTimer::fromJson(timer.toJson()), timer);
    const SharedTimer rang = finished(5);
    EXPECT_EQ(SharedTimer::fromJson(rang.toJson()), rang);
}

TEST(SharedTimer, ReadingsOfARunningPausedAndFinishedTimer)
{
    struct Case {
        SharedTimer timer;
        double later;
        double remaining;
        double progress;
        const char *text;
    };
    // Progress is the share of the length that has passed, so 150 left of 300 gives 0.5. Past the
    // end, remaining stops at 0 and progress at 1. The text rounds the time left up, which makes
    // 3599.5 seconds show as 1:00:00. A paused timer reads the same 1000 seconds later, and a
    // finished one shows its overtime after a plus sign.
    const Case cases[] = {
        {running(300), 0, 300, 0, "5:00"},
        {running(300), 150, 150, 0.5, "2:30"},
        {running(300), 400, 0, 1, "0:00"},
        {running(3599.5, 3600), 0, 3599.5, 0.5 / 3600, "1:00:00"},
        {paused(90, 180), 1000, 90, 0.5, "1:30"},
        {finished(75), 0, 0, 1, "+1:15"},
        {finished(3600), 0, 0, 1, "+1:00:00"},
    };
    for (const Case &c : cases) {
        const Date at = now.adding(c.later);
        EXPECT_DOUBLE_EQ(c.timer.remaining(at), c.remaining) << c.text;
        EXPECT_NEAR(c.timer.progress(at), c.progress, 1e-12) << c.text;
        EXPECT_EQ(c.timer.displayText(at), QLatin1StringView(c.text));
    }

    // The whole-second readings and their tolerance.
    const std::pair<double, qint64> remainingSeconds[] = {{0, 0}, {0.009, 0}, {0.5, 1}, {59.005, 59}, {59.011, 60}};
    // Time left is rounded up, but a tiny excess over a whole second is ignored: 59.005 gives 59
    // and 59.011 gives 60.
    for (const auto &[left, seconds] : remainingSeconds)
        EXPECT_EQ(running(left).remainingSeconds(now), seconds) << left;
    // Overtime is rounded down with a similar tolerance, so 0.98 is still 0 while 0.995 already
    // counts as 1.
    const std::pair<double, qint64> overtimeSeconds[] = {{0, 0}, {0.98, 0}, {0.995, 1}, {59.99, 60}};
    for (const auto &[ago, seconds] : overtimeSeconds)
        EXPECT_EQ(finished(ago).overtimeSeconds(now), seconds) << ago;
    // This many seconds do not fit into 64 bits. The result stops at the largest value, since
    // converting such a double directly would be undefined.
    EXPECT_EQ(running(1e300).remainingSeconds(now), std::numeric_limits<qint64>::max());
    // This timer is 10 seconds past its end but was not finished, and only finishing brings
    // overtime.
    EXPECT_EQ(running(-10).overtime(now), 0);

    // A paused timer built without a held time.
    SharedTimer bare = paused(10);
    // A missing held time counts as 0, so the timer is at its end and resuming it sets the end to
    // that very moment.
    bare.pausedRemaining.reset();
    EXPECT_EQ(bare.remaining(now), 0);
    EXPECT_EQ(bare.progress(now), 1);
    EXPECT_TRUE(bare.resume(now));
    EXPECT_EQ(bare.endDate, now);
}

TEST(SharedTimer, PauseResumeFinishAndRestart)
{
    SharedTimer timer = running(100);
    // Only a paused timer resumes and only a running one pauses. The refused second pause must
    // leave the 100 held seconds alone.
    EXPECT_FALSE(timer.resume(now));
    EXPECT_TRUE(timer.pause(now));
    EXPECT_FALSE(timer.pause(now));
    EXPECT_EQ(timer.pausedRemaining, 100);
    EXPECT_TRUE(timer.resume(now.adding(60)));
    // The end moves by the length of the pause: resumed at 60 with 100 seconds held, it is 160.
    EXPECT_EQ(timer.endDate, now.adding(160));
    EXPECT_EQ(timer.duration, 300);

    // A timer counts as due a moment early, with 0.005 seconds left but not yet with 0.02.
    EXPECT_TRUE(running(0.005).isDue(now));
    EXPECT_FALSE(running(0.02).isDue(now));
    SharedTimer due = running(0.005);
    EXPECT_TRUE(due.finishIfDue(now, u"app.orlanthe.test"_s));
    EXPECT_EQ(due.phase, Phase::finished);
    EXPECT_EQ(due.finishedAt, now);
    // Finishing does not move the end, so an early finish leaves finishedAt 0.005 seconds before
    // it.
    EXPECT_EQ(due.endDate, now.adding(0.005));
    EXPECT_FALSE(due.pause(now));
    EXPECT_FALSE(due.finishIfDue(now, std::nullopt));

    // The added time starts a new run of 600 seconds. The restart must go back to the first length
    // of 300 and clear what the second finish left behind.
    SharedTimer grown = finished(10);
    ASSERT_TRUE(grown.addTime(600, 3600, now));
    ASSERT_TRUE(grown.finishIfDue(now.adding(600), u"r"_s));
    EXPECT_TRUE(grown.restart(now));
    EXPECT_EQ(grown.duration, 300);
    EXPECT_EQ(grown.endDate, now.adding(300));
    EXPECT_EQ(grown.ringer, std::nullopt);
    EXPECT_EQ(grown.finishedAt, std::nullopt);
    EXPECT_EQ(grown.phase, Phase::running);
}

TEST(SharedTimer, AddAndRemoveTimeKeepTheTimerValid)
{
    struct Case {
        const char *what;
        SharedTimer timer;
        double seconds;
        // For adding, the most time that may be left afterwards; for removing, the least.
        double bound;
        bool add;
        bool changed;
        double remainingAfter;
        double durationAfter;
    };
    // Adding stops at the bound, and the duration grows only by what was really added: 3500 held
    // plus 600 stops at 3600, so the duration gains 100. A running timer past its end counts from
    // that end, -50 + 60 = 10, and a finished one starts anew with the added time as its length.
    // Removing is not cut short but refused, when less than the bound would be left, as with 30 -
    // 60, or when nothing of the duration would remain, as with 60 - 60.
    const Case cases[] = {
        {"add 0", running(100), 0, 3600, true, false, 100, 300},
        {"add -5", running(100), -5, 3600, true, false, 100, 300},
        {"add infinity", running(100), infinity, 3600, true, false, 100, 300},
        {"add to running, capped", running(3300, 3300), 600, 3600, true, true, 3600, 3600},
        {"add to running at the maximum", running(3600, 3600), 600, 3600, true, false, 3600, 3600},
        {"add to running past its end", running(-50), 60, 3600, true, true, 10, 360},
        {"add to paused, capped", paused(3500), 600, 3600, true, true, 3600, 3700},
        {"add to finished", finished(30), 600, 3600, true, true, 600, 600},
        {"add to finished, maximum 0", finished(30), 600, 0, true, false, 0, 300},
        {"remove below the minimum", running(30), 60, 1, false, false, 30, 300},
        {"remove from running", running(120), 60, 1, false, true, 60, 240},
        {"remove the whole length", running(120, 60), 60, 1, false, false, 120, 60},
        {"remove from paused", paused(100), 40, 0, false, true, 60, 3560},
        {"remove from paused below 0", paused(30), 40, -100, false, false, 30, 3600},
        {"remove from finished", finished(1), 10, 0, false, false, 0, 300},
        {"remove NaN", running(120), std::nan(""), 0, false, false, 120, 300},
    };
    for (const Case &c : cases) {
        // Works on a copy, so that a refused change can be compared with the untouched timer of
        // the row.
        SharedTimer timer = c.timer;
        const bool changed = c.add ? timer.addTime(c.seconds, c.bound, now) : timer.removeTime(c.seconds, c.bound, now);
        EXPECT_EQ(changed, c.changed) << c.what;
        if (!changed) {
            EXPECT_EQ(timer, c.timer) << c.what;
        }
        EXPECT_DOUBLE_EQ(timer.remaining(now), c.remainingAfter) << c.what;
        EXPECT_DOUBLE_EQ(timer.duration, c.durationAfter) << c.what;
        EXPECT_TRUE(timer.isValid()) << c.what;
    }
    SharedTimer again = finished(30);
    ASSERT_TRUE(again.addTime(600, 3600, now));
    // The new run is 600 seconds long, yet the first length stays at 300 for a later restart.
    EXPECT_EQ(again.initialDuration, 300);
    EXPECT_EQ(again.ringer, std::nullopt);
    EXPECT_EQ(again.finishedAt, std::nullopt);
}

TEST(SharedTimer, ALengthThatIsNoPositiveNumberMakesNoTimer)
{
    for (const double length : {0.0, -1.0, infinity, std::nan("")})
        EXPECT_EQ(SharedTimer::make(u"x"_s, length, now, std::nullopt, timerID(1)), std::nullopt) << length;
    const SharedTimer made = *SharedTimer::make(u"Tea"_s, 180, now, timerID(9), timerID(1));
    EXPECT_EQ(made.endDate, now.adding(180));
    EXPECT_EQ(made.createdAt, now);
    EXPECT_EQ(made.ownerWidget, timerID(9));
    EXPECT_TRUE(made.isValid());
}

TEST(SharedTimer, ClockTexts)
{
    // Hours appear from 3600 seconds on and are not wrapped into days: 90061 is 25 hours and 61
    // seconds. A negative count reads as 0. The largest 64-bit count must split without overflow,
    // into 2562047788015215 hours and 1807 seconds, which is 30:07.
    const std::pair<qint64, const char *> cases[] = {
        {-5, "0:00"}, {0, "0:00"}, {59, "0:59"}, {61, "1:01"}, {3599, "59:59"}, {3600, "1:00:00"}, {90061, "25:01:01"},
        {std::numeric_limits<qint64>::max(), "2562047788015215:30:07"},
    };
    for (const auto &[seconds, text] : cases)
        EXPECT_EQ(SharedTimer::clockText(seconds), QLatin1StringView(text)) << seconds;
}
