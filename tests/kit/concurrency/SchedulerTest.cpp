/*
 * Runs one table of scheduling scenarios against both the manual and the timer-driven scheduler,
 * so the two are held to the same contract. A scenario gets a rig and a Runs record: it schedules
 * work on the record's context, lets the rig's time pass until a condition holds, then checks the
 * count and the handle. The suites after that table use clocks and schedulers of their own,
 * because they test what a rig hides: a clock that is set while work waits, a wall clock that
 * disagrees with the timer, the thread work runs on, early wakes and the choice of timer type.
 */
#include "kit/concurrency/Scheduler.h"
#include "kit/concurrency/TimerScheduler.h"
#include "platform/SystemClock.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/ManualScheduler.h"

#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QObject>
#include <QTest>
#include <QThread>

#include <atomic>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>

namespace {

// A scheduler and a way to let its time pass until something holds: the manual one moves its
// clock in small steps, the real one runs the event loop. Neither asserts on how long it took.
class SchedulerRig {
public:
    virtual ~SchedulerRig() = default;
    virtual kit::Scheduler &scheduler() = 0;
    virtual bool passUntil(const std::function<bool()> &condition) = 0;

    // Lets the work due before a marker `seconds` from now run, and the marker itself.
    bool passBeyond(double seconds)
    {
        // The marker's work writes to this local, so it must not outlive the call. If the wait
        // gives up, the handle goes first on return, then the context, and either one ends the
        // work before the flag is gone.
        bool marked = false;
        QObject context;
        kit::ScheduledWork marker = scheduler().after(seconds, &context, [&marked] { marked = true; });
        return passUntil([&marked] { return marked; });
    }
};

class ManualRig final : public SchedulerRig {
public:
    kit::Scheduler &scheduler() override { return m_scheduler; }
    // Tests the condition before each step, so one that already holds passes no time. The limit of
    // 10000 steps of 0.005 is 50 seconds of fake time, and work due within one step is seen at the
    // end of it.
    bool passUntil(const std::function<bool()> &condition) override
    {
        for (int step = 0; step < 10000; ++step) {
            if (condition())
                return true;
            m_scheduler.advance(0.005);
        }
        // The last step may have been the one that made it true.
        return condition();
    }

private:
    // Declared before the scheduler, which is built on it and has to be destroyed first.
    platform::FakeClock m_clock;
    platform::ManualScheduler m_scheduler{m_clock};
};

class RealRig final : public SchedulerRig {
public:
    kit::Scheduler &scheduler() override { return m_scheduler; }
    // Turns the event loop for at most 10000 ms, so a scenario whose work never comes fails
    // instead of hanging.
    bool passUntil(const std::function<bool()> &condition) override { return QTest::qWaitFor(condition, 10000); }

private:
    platform::SystemClock m_clock;
    kit::TimerScheduler m_scheduler{m_clock};
};

enum class Kind { manual, real };

// What one row does with the scheduler, on a context it may end.
struct Runs {
    int count = 0;
    // Held by pointer so that a scenario can destroy the context while its work is still
    // scheduled.
    std::unique_ptr<QObject> context = std::make_unique<QObject>();
    // The work keeps a pointer to this record, so the record must stay where it is for as long as
    // the work can run.
    kit::Scheduler::Work work() { return [this] { ++count; }; }
};

struct ScheduleCase {
    const char *name;
    std::function<void(SchedulerRig &rig, Runs &runs)> steps;
};

struct ScheduleRow {
    Kind kind;
    ScheduleCase scenario;
    // Built from the two members above it, which have to stay declared first. The kind is in the
    // name so that the same scenario gets two distinct test names, such as manual_cancelStops and
    // real_cancelStops.
    std::string name = std::string(kind == Kind::manual ? "manual_" : "real_") + scenario.name;
};

const std::vector<ScheduleCase> scenarios{
    {"afterRunsOnce",
     [](SchedulerRig &rig, Runs &runs) {
         kit::ScheduledWork work = rig.scheduler().after(0.01, runs.context.get(), runs.work(), 0.001);
         EXPECT_EQ(work.plan(), (kit::ScheduledWork::Plan{.seconds = 0.01, .tolerance = 0.001, .repeats = false}));
         EXPECT_TRUE(work.isActive());
         EXPECT_EQ(runs.count, 0) << "nothing runs from inside the call";
         ASSERT_TRUE(rig.passUntil([&runs] { return runs.count == 1; }));
         EXPECT_FALSE(work.isActive()) << "a one-shot ends once it ran";
         // Five times the delay, so a one-shot that wrongly repeated would have raised the count
         // by now.
         ASSERT_TRUE(rig.passBeyond(0.05));
         EXPECT_EQ(runs.count, 1);
     }},
    {"everyRepeats",
     [](SchedulerRig &rig, Runs &runs) {
         const kit::ScheduledWork work = rig.scheduler().every(0.01, runs.context.get(), runs.work(), 0.002);
         EXPECT_EQ(work.plan(), (kit::ScheduledWork::Plan{.seconds = 0.01, .tolerance = 0.002, .repeats = true}));
         EXPECT_EQ(runs.count, 0) << "the first run comes one period later";
         // Three or more, not exactly three: the real loop may run the work again before the
         // condition is next looked at.
         ASSERT_TRUE(rig.passUntil([&runs] { return runs.count >= 3; }));
         EXPECT_TRUE(work.isActive());
     }},
    {"cancelStops",
     [](SchedulerRig &rig, Runs &runs) {
         kit::ScheduledWork work = rig.scheduler().every(0.01, runs.context.get(), runs.work());
         ASSERT_TRUE(rig.passUntil([&runs] { return runs.count >= 1; }));
         work.cancel();
         EXPECT_FALSE(work.isActive());
         // Read after the cancel and not assumed to be 1, as several periods may have passed
         // before the wait returned.
         const int atCancel = runs.count;
         ASSERT_TRUE(rig.passBeyond(0.05));
         EXPECT_EQ(runs.count, atCancel);
     }},
    {"workCancelsItself",
     [](SchedulerRig &rig, Runs &runs) {
         // The handle exists before the work does, so the work can refer to it. It is assigned by
         // the time the work runs, because nothing runs from inside every().
         kit::ScheduledWork work;
         work = rig.scheduler().every(0.01, runs.context.get(), [&runs, &work] {
             ++runs.count;
             work.cancel();
         });
         // Exactly one is a fair condition here, as the first run cancels the rest.
         ASSERT_TRUE(rig.passUntil([&runs] { return runs.count == 1; }));
         EXPECT_FALSE(work.isActive());
         ASSERT_TRUE(rig.passBeyond(0.05));
         EXPECT_EQ(runs.count, 1);
     }},
    {"tiesRunInTheOrderScheduled",
     [](SchedulerRig &rig, Runs &runs) {
         // All three get the same delay, so only the order of the calls can decide the result.
         // Each handle is a temporary and is detached, or its end would cancel the work at once.
         QString order;
         for (const QChar letter : {u'a', u'b', u'c'})
             rig.scheduler().after(0.01, runs.context.get(), [&order, letter] { order += letter; }).detach();
         ASSERT_TRUE(rig.passUntil([&order] { return order.size() == 3; }));
         EXPECT_EQ(order, u"abc");
     }},
    {"droppedHandleStops",
     [](SchedulerRig &rig, Runs &runs) {
         { const kit::ScheduledWork work = rig.scheduler().after(0.01, runs.context.get(), runs.work()); }
         // The handle went at the end of the block above, before any time passed, so the work due
         // at 0.01 must not show up by 0.05.
         ASSERT_TRUE(rig.passBeyond(0.05));
         EXPECT_EQ(runs.count, 0);
     }},
    {"deadContextStops",
     [](SchedulerRig &rig, Runs &runs) {
         const kit::ScheduledWork work = rig.scheduler().every(0.01, runs.context.get(), runs.work());
         // Adds 100 where the repeating work adds 1, so a wrong count tells which of the two ran.
         kit::ScheduledWork once = rig.scheduler().after(0.02, runs.context.get(), [&runs] { runs.count += 100; });
         // Once detached, the work is no longer tied to its handle, so only the end of the context
         // can stop it.
         once.detach();
         runs.context.reset();
         // Checked before time passes: the handle has to know at once that its context went, not
         // at the next due date.
         EXPECT_FALSE(work.isActive());
         ASSERT_TRUE(rig.passBeyond(0.05));
         EXPECT_EQ(runs.count, 0);
     }},
    {"detachedWorkRunsAlone",
     [](SchedulerRig &rig, Runs &runs) {
         rig.scheduler().after(0.01, runs.context.get(), runs.work()).detach();
         rig.scheduler().every(0.01, runs.context.get(), [&runs] { runs.count += 10; }).detach();
         // The one-shot adds 1 and each repeat adds 10, so 21 is one run of the first and two of
         // the second. The units digit then counts the one-shot's runs however many repeats came:
         // 31 still leaves 1, while a second one-shot run would leave 2.
         ASSERT_TRUE(rig.passUntil([&runs] { return runs.count >= 21; }));
         EXPECT_EQ(runs.count % 10, 1) << "the one-shot ran once";
     }},
    {"oddDelaysMeanAtOnceOrNever",
     [](SchedulerRig &rig, Runs &runs) {
         // A negative delay, one that is not a number and zero all mean the next turn, though
         // still not from inside the call.
         for (const double seconds : {-1.0, std::nan(""), 0.0})
             rig.scheduler().after(seconds, runs.context.get(), runs.work()).detach();
         // An endless delay and a finite one far too large to wait for must never run. Each would
         // add 100, so the count could not stop at 3 if one were turned into a short wait.
         for (const double seconds : {std::numeric_limits<double>::infinity(), 1e300})
             rig.scheduler().after(seconds, runs.context.get(), [&runs] { runs.count += 100; }).detach();
         EXPECT_EQ(runs.count, 0);
         ASSERT_TRUE(rig.passUntil([&runs] { return runs.count == 3; }));
         ASSERT_TRUE(rig.passBeyond(0.05));
         EXPECT_EQ(runs.count, 3);
     }},
    {"laterDelaysRunLater",
     [](SchedulerRig &rig, Runs &runs) {
         QString order;
         // Scheduled first but due second, so the result shows the order of due dates and not of
         // calls.
         rig.scheduler().after(0.03, runs.context.get(), [&order] { order += u'b'; }).detach();
         rig.scheduler().after(0, runs.context.get(), [&order, &rig, &runs] {
             order += u'a';
             // Work scheduled by work runs too, when it falls due.
             rig.scheduler().after(0.06, runs.context.get(), [&order] { order += u'c'; }).detach();
         }).detach();
         // Even a delay of zero waits for time to pass, so nothing has run yet.
         EXPECT_EQ(order, QString());
         ASSERT_TRUE(rig.passUntil([&order] { return order.size() == 3; }));
         EXPECT_EQ(order, u"abc");
     }},
};

// Pairs each scenario with both kinds, the manual rows first. Every row holds its own copy of the
// scenario.
std::vector<ScheduleRow> scheduleRows()
{
    std::vector<ScheduleRow> rows;
    for (const Kind kind : {Kind::manual, Kind::real})
        for (const ScheduleCase &scenario : scenarios)
            rows.push_back(ScheduleRow{kind, scenario});
    return rows;
}

class SchedulerContract : public testing::TestWithParam<ScheduleRow> {};

TEST_P(SchedulerContract, Holds)
{
    const ScheduleRow &row = GetParam();
    std::unique_ptr<SchedulerRig> rig;
    if (row.kind == Kind::manual)
        rig = std::make_unique<ManualRig>();
    else
        rig = std::make_unique<RealRig>();
    // Declared after the rig, so the context goes, and with it any detached work still waiting,
    // while the scheduler is alive.
    Runs runs;
    // A failed ASSERT leaves only the scenario's own function, so a check added after this call
    // would still run.
    row.scenario.steps(*rig, runs);
}

INSTANTIATE_TEST_SUITE_P(Rows, SchedulerContract, testing::ValuesIn(scheduleRows()), testenv::caseName);

// The clock is set while work waits; the manual scheduler sees it on its next step, as the real
// one does when its timer wakes.
struct ClockCase {
    const char *name;
    bool repeats;
    // Seconds the clock is set by, negative for back, before the scheduler takes its first step.
    double clockMovedBy;
    double firstSpan;
    int runsAfterFirst;
    double secondSpan;
    // The total since the start, not the runs of the second span alone.
    int runsAfterSecond;
};

class SchedulerClockChange : public testing::TestWithParam<ClockCase> {};

TEST_P(SchedulerClockChange, ReArmsInsteadOfRunningEarlyOrLate)
{
    const ClockCase &c = GetParam();
    platform::FakeClock clock;
    platform::ManualScheduler scheduler(clock);
    QObject context;
    int runs = 0;
    const auto work = [&runs] { ++runs; };
    const kit::ScheduledWork handle =
        c.repeats ? scheduler.every(10, &context, work) : scheduler.after(10, &context, work);
    // Moves the clock behind the scheduler's back: no work runs until the scheduler itself
    // advances.
    clock.advance(c.clockMovedBy);
    // A span of 0 passes no time but still runs what the moved clock has made due.
    scheduler.advance(c.firstSpan);
    EXPECT_EQ(runs, c.runsAfterFirst);
    scheduler.advance(c.secondSpan);
    EXPECT_EQ(runs, c.runsAfterSecond);
}

// The delay or period is 10 throughout. Set back 5, the old date is 15 away, more than the whole
// delay, so the wait starts over: nothing at 9.9, a run at 10. Set forward 4, the date stands, and
// 4 + 5.9 is still 0.1 short of it. Set forward 3600, repeating work has missed hundreds of
// periods but runs once, then again 10 later.
INSTANTIATE_TEST_SUITE_P(
    Cases, SchedulerClockChange,
    testing::Values(ClockCase{"backAnHourWaitsItsDelayNotTheHour", false, -3600, 9.9, 0, 0.1, 1},
                    ClockCase{"backFiveSecondsWaitsItsDelayFromThen", false, -5, 9.9, 0, 0.1, 1},
                    ClockCase{"forwardAnHourRunsAtOnceAndOnce", false, 3600, 0, 1, 100, 1},
                    ClockCase{"forwardBeforeItIsDueRunsAtTheDate", false, 4, 5.9, 0, 0.1, 1},
                    ClockCase{"repeatingBackAnHourKeepsItsPeriod", true, -3600, 10, 1, 10, 2},
                    ClockCase{"repeatingForwardAnHourRunsOnceThenPerPeriod", true, 3600, 0, 1, 10, 2}),
    testenv::caseName);

// The real scheduler reads the wall clock whenever its timer wakes, so a clock that stands still
// holds the work however long the timer ran, and a clock moved on past the due date lets it run
// within one slice.
TEST(TimerScheduler, RunsByTheWallClockNotTheTimer)
{
    platform::FakeClock wall;
    // The work is due after 30 seconds but the last wait gives up after 10, so it passes only if
    // the scheduler wakes and looks at the clock long before the full delay is over.
    kit::TimerScheduler scheduler(wall, 0.01);
    platform::SystemClock system;
    // Runs on the system's clock, since a marker on the wall clock that stands still would never
    // fall due.
    kit::TimerScheduler marker(system);
    QObject context;
    int runs = 0;
    const kit::ScheduledWork work = scheduler.after(30, &context, [&runs] { ++runs; });
    bool marked = false;
    const kit::ScheduledWork mark = marker.after(0.1, &context, [&marked] { marked = true; });
    ASSERT_TRUE(QTest::qWaitFor([&marked] { return marked; }, 10000));
    EXPECT_EQ(runs, 0) << "the wall clock says it is not due";
    wall.advance(30);
    ASSERT_TRUE(QTest::qWaitFor([&runs] { return runs == 1; }, 10000));
}

// Work runs on the thread of its context, once, and by the system's clock not before its delay.
TEST(TimerScheduler, RunsOnceOnTheContextsThreadNotBeforeItsDelay)
{
    platform::SystemClock clock;
    kit::TimerScheduler scheduler(clock);
    QObject mainContext;
    QList<QThread *> ranOn;
    QElapsedTimer elapsed;
    // Started before the work is scheduled, so the measured time can only be longer than the
    // scheduler's own wait, not shorter.
    elapsed.start();
    qint64 mainDelay = -1;
    kit::ScheduledWork onMain = scheduler.after(0.12, &mainContext, [&] {
        ranOn.append(QThread::currentThread());
        mainDelay = elapsed.elapsed();
    });

    // A context on a worker thread is scheduled from that thread and has its work run there.
    QThread worker;
    QObject workerContext;
    // Has to come before the call is queued below: a blocking queued call to an object on the
    // calling thread would deadlock.
    workerContext.moveToThread(&worker);
    worker.start();
    // Written on the worker and read here while that thread runs, hence atomic.
    std::atomic<QThread *> ranOnWorker = nullptr;
    QMetaObject::invokeMethod(&workerContext, [&] {
        scheduler.after(0.01, &workerContext, [&] { ranOnWorker = QThread::currentThread(); }).detach();
    }, Qt::BlockingQueuedConnection);

    EXPECT_TRUE(ranOn.isEmpty()) << "nothing runs before the loop turns";
    ASSERT_TRUE(QTest::qWaitFor([&] { return ranOn.size() == 1 && ranOnWorker.load(); }, 5000));
    EXPECT_EQ(ranOn, QList<QThread *>{QThread::currentThread()});
    EXPECT_EQ(ranOnWorker.load(), &worker);
    // The delay is 120 ms. The 10 ms of leeway cover a timer that fires slightly early and a
    // reading cut to whole milliseconds.
    EXPECT_GE(mainDelay, 110) << "not noticeably before the delay";
    bool marked = false;
    // Longer than the first delay of 0.12, so a second run would have come before this marker.
    const kit::ScheduledWork mark = scheduler.after(0.15, &mainContext, [&marked] { marked = true; });
    ASSERT_TRUE(QTest::qWaitFor([&marked] { return marked; }, 5000));
    EXPECT_EQ(ranOn.size(), 1) << "each runs once";
    // The thread must have ended before its QThread and the context living on it are destroyed.
    worker.quit();
    worker.wait();
}

// A coarse timer fires a little early; repeating work that is then due within that earliness runs
// at once rather than arming a timer for the few milliseconds left, which would wake an idle
// process twice per period. Work with a tiny tolerance, or further from its date, still waits.
struct EarlyWakeCase {
    const char *name;
    double period;
    double tolerance;
    double wallShort; // how far the wall clock is from the due date when the timer fires
    int runs;
};

class TimerSchedulerEarlyWake : public testing::TestWithParam<EarlyWakeCase> {};

TEST_P(TimerSchedulerEarlyWake, RunsWithinTheCoarseEarliness)
{
    const EarlyWakeCase &c = GetParam();
    platform::FakeClock wall;
    kit::TimerScheduler scheduler(wall);
    platform::SystemClock system;
    kit::TimerScheduler marker(system);
    QObject context;
    int runs = 0;
    const kit::ScheduledWork work = scheduler.every(c.period, &context, [&runs] { ++runs; }, c.tolerance);
    // Places the wall clock short of the due date and leaves it there, while the timer runs in
    // real time. With a period of 0.3 and 0.01 short it reads 0.29 when the timer fires.
    wall.advance(c.period - c.wallShort);
    bool marked = false;
    // At 0.75 seconds the timer has had time to fire and to be armed again. As the wall clock
    // stands still, work that chose to wait stays waiting, and work that ran is not due a second
    // time.
    const kit::ScheduledWork mark = marker.after(c.period * 2.5, &context, [&marked] { marked = true; });
    ASSERT_TRUE(QTest::qWaitFor([&marked] { return marked; }, 10000));
    EXPECT_EQ(runs, c.runs);
}

// The first row is 0.01 from its date with a tolerance of 0.05, so it runs. The second has the
// same tolerance but is 0.1 away, and the third is 0.01 away with a tolerance of only 0.001, so
// both wait.
INSTANTIATE_TEST_SUITE_P(Cases, TimerSchedulerEarlyWake,
                         testing::Values(EarlyWakeCase{"dueWithinItsEarlinessRuns", 0.3, 0.05, 0.01, 1},
                                         EarlyWakeCase{"furtherFromItsDateWaits", 0.3, 0.05, 0.1, 0},
                                         EarlyWakeCase{"tinyToleranceWaitsForItsDate", 0.3, 0.001, 0.01, 0}),
                         testenv::caseName);

struct TimerTypeCase {
    const char *name;
    kit::ScheduledWork::Plan plan;
    Qt::TimerType type;
};

class TimerSchedulerType : public testing::TestWithParam<TimerTypeCase> {};

TEST_P(TimerSchedulerType, CoarseWhenTheToleranceAllows)
{
    // The choice depends on the plan alone, so it is checked without a scheduler or a running
    // timer.
    EXPECT_EQ(kit::TimerScheduler::timerType(GetParam().plan), GetParam().type);
}

// Plans read seconds, tolerance, repeats. A Qt coarse timer may be off by 5% of its interval: for
// 0.5 that is 0.025, well inside a tolerance of 0.1, but for 10 it is 0.5, far outside 0.001.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimerSchedulerType,
    testing::Values(TimerTypeCase{"fifthOfTheInterval", {0.5, 0.1, true}, Qt::CoarseTimer},
                    TimerTypeCase{"halfTheInterval", {0.5, 0.25, true}, Qt::CoarseTimer},
                    TimerTypeCase{"tinyTolerance", {10, 0.001, true}, Qt::PreciseTimer},
                    TimerTypeCase{"oneShotWithout", {1.4, 0, false}, Qt::PreciseTimer}),
    testenv::caseName);

} // namespace
