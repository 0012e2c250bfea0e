/*
 * Checks how an activity turns events from its sources into a set of pause reasons. Pause handlers
 * run when the set stops being empty and wake handlers when it becomes empty again, so changes
 * between two non-empty sets are silent. Repeating work started with every() follows the same
 * state and drops its ticks during a pause. Fake sources send the events and a manual scheduler
 * moves time, so the tests do no real waiting.
 */
#include "kit/system/PellmarActivity.h"
#include "kit/concurrency/TimerScheduler.h"
#include "platform/fake/FakeActivitySource.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/ManualScheduler.h"

#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

using Event = kit::ActivitySource::Event;
using Pause = kit::PellmarActivity::Pause;

namespace {

// Time for the activity's repeating work, moved on by hand.
struct ActivityTime {
    // Declared before the scheduler, which is built from it: members are constructed in the order
    // of their declaration.
    platform::FakeClock clock;
    platform::ManualScheduler scheduler{clock};
};

// One event and the full state expected right after it. The log adds up over the script, so a
// repeated value means that the step ran no handler.
struct Step {
    Event event;
    std::set<Pause> pauses;
    // What the handlers wrote so far: "P" for a pause handler, "W" for a wake handler.
    const char *log;
};

struct ScriptCase {
    const char *name;
    bool lockedAtCreation;
    std::vector<Step> steps;
};

class PellmarActivityScript : public testing::TestWithParam<ScriptCase> {};

TEST_P(PellmarActivityScript, HandlersRunOnlyOnTheEdges)
{
    const ScriptCase &c = GetParam();
    platform::FakeActivitySource source;
    // Must come before the activity is built, because the lock state under test is the one found
    // at creation.
    source.setLocked(c.lockedAtCreation);
    ActivityTime time;
    kit::PellmarActivity activity({&source}, time.scheduler);
    std::string log;
    activity.onPause([&log] { log += 'P'; });
    activity.onWake([&log] { log += 'W'; });
    // A lock found at creation is already in the set, yet a pause handler added afterwards is not
    // called for it, so the log is still empty.
    EXPECT_EQ(activity.pauses().contains(Pause::locked), c.lockedAtCreation);
    EXPECT_EQ(log, "");

    for (const Step &step : c.steps) {
        source.send(step.event);
        EXPECT_EQ(activity.pauses(), step.pauses);
        EXPECT_EQ(activity.isActive(), step.pauses.empty());
        EXPECT_EQ(log, step.log);
    }
}

// In twoReasonsHeld the second willSleep adds nothing, since the reasons form a set, and a single
// didWake then removes asleep. Away still holds the pause, so "W" is written only when
// sessionDidBecomeActive empties the set. In lockedAtCreation the first letter is "W": the unlock
// ends a pause whose start no handler saw.
INSTANTIATE_TEST_SUITE_P(
    Scripts, PellmarActivityScript,
    testing::Values(
        ScriptCase{"displaysSleepWhileLocked",
                   false,
                   {{Event::screenLocked, {Pause::locked}, "P"},
                    {Event::screensDidSleep, {Pause::locked, Pause::displaysAsleep}, "P"},
                    {Event::screensDidWake, {Pause::locked}, "P"},
                    {Event::screenUnlocked, {}, "PW"}}},
        ScriptCase{"wakeWithoutSleep", false, {{Event::didWake, {}, ""}, {Event::sessionDidBecomeActive, {}, ""}}},
        ScriptCase{"twoReasonsHeld",
                   false,
                   {{Event::willSleep, {Pause::asleep}, "P"},
                    {Event::sessionDidResignActive, {Pause::asleep, Pause::away}, "P"},
                    {Event::willSleep, {Pause::asleep, Pause::away}, "P"},
                    {Event::didWake, {Pause::away}, "P"},
                    {Event::didWake, {Pause::away}, "P"},
                    {Event::sessionDidBecomeActive, {}, "PW"},
                    {Event::screensDidSleep, {Pause::displaysAsleep}, "PWP"}}},
        ScriptCase{"lockedAtCreation",
                   true,
                   {{Event::screenUnlocked, {}, "W"}, {Event::screenLocked, {Pause::locked}, "WP"}}}), testenv::caseName);

} // namespace

TEST(PellmarActivity, HandlersRunInTheOrderAdded)
{
    platform::FakeActivitySource source;
    ActivityTime time;
    kit::PellmarActivity activity({&source}, time.scheduler);
    std::string log;
    activity.onPause([&log] { log += '1'; });
    activity.onPause([&log] { log += '2'; });
    activity.onWake([&log] { log += '3'; });
    activity.onWake([&log] { log += '4'; });
    source.send(Event::willSleep);
    source.send(Event::didWake);
    EXPECT_EQ(log, "1234");
}

TEST(PellmarActivity, EveryTakesAFifthOfTheIntervalAsToleranceUnlessGiven)
{
    platform::FakeActivitySource source;
    ActivityTime time;
    kit::PellmarActivity activity({&source}, time.scheduler);
    // With no tolerance given, a fifth of 0.5 is 0.1.
    const auto timer = activity.every(0.5, std::nullopt, [] {});
    EXPECT_DOUBLE_EQ(timer.seconds(), 0.5);
    EXPECT_DOUBLE_EQ(timer.tolerance(), 0.1);
    EXPECT_TRUE(timer.isActive());
    // Qt's coarse timers may be off by 5 percent. For 0.5 seconds that is 0.025, well within 0.1,
    // but for 10 seconds it is 0.5, far more than the 0.001 allowed below, so that plan needs a
    // precise timer.
    EXPECT_EQ(kit::TimerScheduler::timerType(timer.plan()), Qt::CoarseTimer);
    EXPECT_DOUBLE_EQ(activity.every(0.5, 0.25, [] {}).tolerance(), 0.25);
    EXPECT_EQ(kit::TimerScheduler::timerType(activity.every(10, 0.001, [] {}).plan()), Qt::PreciseTimer);
}

TEST(PellmarActivity, EveryDropsTicksWhilePaused)
{
    platform::FakeActivitySource source;
    ActivityTime time;
    kit::PellmarActivity activity({&source}, time.scheduler);
    int ticks = 0;
    auto timer = activity.every(0.01, std::nullopt, [&ticks] { ++ticks; });
    EXPECT_EQ(ticks, 0) << "the first tick comes one interval later";
    time.scheduler.advance(0.02);
    EXPECT_EQ(ticks, 2);

    source.send(Event::screenLocked);
    ticks = 0;
    // Ten intervals of 0.01 pass while locked, and none of them may count.
    time.scheduler.advance(0.1);
    EXPECT_EQ(ticks, 0);

    source.send(Event::screenUnlocked);
    EXPECT_EQ(ticks, 0) << "dropped ticks are not made up";
    // The timer kept its rhythm through the pause, so one more interval gives exactly one tick.
    time.scheduler.advance(0.01);
    EXPECT_EQ(ticks, 1);

    timer.cancel();
    ticks = 0;
    time.scheduler.advance(0.05);
    EXPECT_EQ(ticks, 0);
}

TEST(PellmarActivity, ObservationsEndWithTheActivityAndTimersOutliveItSafely)
{
    platform::FakeActivitySource source;
    int ticks = 0;
    ActivityTime time;
    // Declared outside the block so that the handle is still there after the activity is
    // destroyed.
    kit::ScheduledWork timer;
    {
        kit::PellmarActivity activity({&source}, time.scheduler);
        EXPECT_EQ(source.observerCount(), 1);
        timer = activity.every(0.01, std::nullopt, [&ticks] { ++ticks; });
    }
    EXPECT_EQ(source.observerCount(), 0);
    EXPECT_FALSE(timer.isActive());
    // Neither a late event nor five more intervals may reach the destroyed activity or run its
    // work.
    source.send(Event::willSleep);
    time.scheduler.advance(0.05);
    EXPECT_EQ(ticks, 0);
}

TEST(PellmarActivity, ScreenLockedBySeveralSourcesAtCreation)
{
    platform::FakeActivitySource first;
    platform::FakeActivitySource second;
    // Only the second source is locked: one locked source among several is enough to start paused.
    second.setLocked(true);
    ActivityTime time;
    const kit::PellmarActivity activity({&first, &second}, time.scheduler);
    EXPECT_EQ(activity.pauses(), std::set<Pause>{Pause::locked});
    EXPECT_EQ(kit::enumName(Pause::displaysAsleep), QStringLiteral("displaysAsleep"));
}
