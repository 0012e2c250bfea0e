#include "kit/process/DevPoller.h"
#include "kit/system/PellmarActivity.h"
#include "platform/fake/FakeActivitySource.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/ManualScheduler.h"

#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

using Event = kit::ActivitySource::Event;

namespace {

// A poller of 30 s over a fake clock, a hand-moved scheduler and a fake session.
struct PollerRig {
    platform::FakeClock clock;
    platform::ManualScheduler scheduler{clock};
    platform::FakeActivitySource source;
    kit::PellmarActivity activity{{&source}, scheduler};
    int looks = 0;
    kit::DevPoller poller{30, [this] { ++looks; }, activity, clock};
};

TEST(DevPoller, FirstKeyLooksAtOnceAndTicksEveryInterval)
{
    PollerRig rig;
    EXPECT_FALSE(rig.poller.isTicking());
    EXPECT_EQ(rig.scheduler.waiting(), 0);

    rig.poller.demand(QStringLiteral("view.A"), true);
    EXPECT_EQ(rig.looks, 1);
    EXPECT_EQ(rig.poller.lastLook(), rig.clock.now());
    EXPECT_TRUE(rig.poller.isTicking());

    // A second key, and the same key again, touch neither the rhythm nor the last look.
    rig.scheduler.advance(20);
    rig.poller.demand(QStringLiteral("view.B"), true);
    rig.poller.demand(QStringLiteral("view.A"), true);
    EXPECT_EQ(rig.looks, 1);
    rig.scheduler.advance(10);
    EXPECT_EQ(rig.looks, 2);
    rig.scheduler.advance(60);
    EXPECT_EQ(rig.looks, 4);

    // One of two keys going changes nothing; the last one stops the rhythm without a look.
    rig.poller.demand(QStringLiteral("view.never"), false);
    rig.poller.demand(QStringLiteral("view.A"), false);
    EXPECT_TRUE(rig.poller.isTicking());
    rig.poller.demand(QStringLiteral("view.B"), false);
    EXPECT_FALSE(rig.poller.isTicking());
    EXPECT_EQ(rig.scheduler.waiting(), 0);
    rig.scheduler.advance(300);
    EXPECT_EQ(rig.looks, 4);
}

struct DueCase {
    const char *name;
    double sinceLastLook;
    int looksOnDemand; // looks right after the new first demand
};

class DevPollerDue : public testing::TestWithParam<DueCase> {};

TEST_P(DevPollerDue, FirstDemandLooksOnlyWhenFourFifthsHavePassed)
{
    const DueCase &c = GetParam();
    PollerRig rig;
    rig.poller.demand(QStringLiteral("view.A"), true);
    rig.poller.demand(QStringLiteral("view.A"), false);
    rig.clock.advance(c.sinceLastLook);
    rig.poller.demand(QStringLiteral("view.B"), true);
    EXPECT_EQ(rig.looks, 1 + c.looksOnDemand);
    // Either way the first tick comes one full interval after the demand.
    rig.scheduler.advance(29.9);
    EXPECT_EQ(rig.looks, 1 + c.looksOnDemand);
    rig.scheduler.advance(0.1);
    EXPECT_EQ(rig.looks, 2 + c.looksOnDemand);
}

INSTANTIATE_TEST_SUITE_P(Cases, DevPollerDue,
                         testing::Values(DueCase{"tenSeconds", 10, 0}, DueCase{"exactlyFourFifths", 24, 1},
                                         DueCase{"clockSetBack", -100, 0}),
                         testenv::caseName);

TEST(DevPoller, PausesDropTicksAndWakeLooksOnlyWhenDue)
{
    PollerRig rig;
    rig.poller.demand(QStringLiteral("view.A"), true);
    ASSERT_EQ(rig.looks, 1);

    rig.source.send(Event::screenLocked);
    rig.scheduler.advance(95);
    EXPECT_EQ(rig.looks, 1) << "ticks while locked are dropped";
    rig.source.send(Event::screenUnlocked);
    EXPECT_EQ(rig.looks, 2) << "the wake finds a look due";

    rig.scheduler.advance(25); // the tick at 120 s looks
    ASSERT_EQ(rig.looks, 3);
    rig.source.send(Event::screenLocked);
    rig.clock.advance(5);
    rig.source.send(Event::screenUnlocked);
    EXPECT_EQ(rig.looks, 3) << "5 s after a look nothing is due";

    // A first demand while locked starts the rhythm but does not look.
    PollerRig locked;
    locked.source.send(Event::screenLocked);
    locked.poller.demand(QStringLiteral("view.A"), true);
    EXPECT_EQ(locked.looks, 0);
    EXPECT_TRUE(locked.poller.isTicking());
}

TEST(DevPoller, WakeWhileIdleDoesNothing)
{
    PollerRig rig;
    rig.source.send(Event::screenLocked);
    rig.source.send(Event::screenUnlocked);
    EXPECT_EQ(rig.looks, 0);
}

TEST(DevPoller, IntervalChangesRestartTheRhythm)
{
    PollerRig rig;
    rig.poller.setInterval(30);
    rig.poller.setInterval(10);
    EXPECT_FALSE(rig.poller.isTicking()) << "no timer while idle";

    rig.poller.demand(QStringLiteral("view.A"), true);
    rig.scheduler.advance(25);
    EXPECT_EQ(rig.looks, 3);
    rig.poller.setInterval(3);
    EXPECT_DOUBLE_EQ(rig.poller.interval(), 3);
    rig.scheduler.advance(9);
    EXPECT_EQ(rig.looks, 6);

    // The same interval again leaves the rhythm where it was.
    rig.scheduler.advance(2);
    rig.poller.setInterval(3);
    rig.scheduler.advance(1);
    EXPECT_EQ(rig.looks, 7);

    // An interval that would spin counts as one second.
    for (const double bad : {0.0, -5.0, std::numeric_limits<double>::quiet_NaN()}) {
        rig.poller.setInterval(bad);
        EXPECT_DOUBLE_EQ(rig.poller.interval(), 1);
    }
}

TEST(DevPoller, AGonePollerIgnoresWakes)
{
    platform::FakeClock clock;
    platform::ManualScheduler scheduler{clock};
    platform::FakeActivitySource source;
    kit::PellmarActivity activity{{&source}, scheduler};
    int looks = 0;
    {
        kit::DevPoller poller{30, [&looks] { ++looks; }, activity, clock};
        poller.demand(QStringLiteral("view.A"), true);
    }
    EXPECT_EQ(scheduler.waiting(), 0);
    source.send(Event::screenLocked);
    clock.advance(100);
    source.send(Event::screenUnlocked);
    scheduler.advance(100);
    EXPECT_EQ(looks, 1);
}

} // namespace
