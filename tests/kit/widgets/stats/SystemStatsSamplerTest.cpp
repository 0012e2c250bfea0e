/*
 * Drives the statistics sampler through fake time and a fixture tree, and checks what ends up in
 * its snapshot. Demands registered under string keys are combined into one, which sets the timer;
 * passes then read the tree on a queue and their results come back as posted events. A test
 * therefore has to move the counters, run the scheduler, wait for the queue and deliver the
 * events, in that order, before it looks at the snapshot. Pauses, stale values, the slower disk
 * reading and the held demo snapshot are checked on top of that cycle.
 */
#include "kit/widgets/stats/SystemStatsSampler.h"

#include "kit/system/PellmarActivity.h"
#include "platform/fake/FakeActivitySource.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/ManualScheduler.h"
#include "tests/kit/widgets/stats/SystemStatsFixture.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

using namespace Qt::StringLiterals;

namespace {

using kit::SystemStatsDemand;
using kit::SystemStatsParts;
using Event = kit::ActivitySource::Event;

const SystemStatsParts cpu = SystemStatsParts::cpu();
const SystemStatsParts memory = SystemStatsParts::memory();
const SystemStatsParts network = SystemStatsParts::network();
const SystemStatsParts disk = SystemStatsParts::disk();

// A sampler over a fixture tree whose CPU counters move on before every step, on the manual
// scheduler, with the fake clock as its uptime.
struct SamplerRig {
    stats_test::FixtureTree tree;
    platform::FakeClock clock;
    platform::ManualScheduler scheduler{clock};
    platform::FakeActivitySource source;
    kit::PellmarActivity activity{{&source}, scheduler};
    // The fake clock's reading at construction, the origin for the offsets given to jumpTo().
    const double start = clock.now().secondsSinceReference;
    quint64 ticks = 0;
    // Built from the activity, scheduler and tree above, with an uptime function that reads the
    // clock. It has to stay below them, so that they are constructed before it and destroyed after
    // it.
    kit::SystemStatsSampler sampler{60, u"test.stats"_s, activity, scheduler,
                                    [this] { return clock.now().secondsSinceReference; }, tree.root()};
    int published = 0;

    SamplerRig()
    {
        // Used memory is the total less the available part, 1000 - 250 = 750 kB, which makes a
        // fraction of 0.75.
        tree.write(u"proc/meminfo"_s, "MemTotal: 1000 kB\nMemAvailable: 250 kB\nSwapTotal: 0 kB\nSwapFree: 0 kB\n");
        tree.write(u"proc/net/dev"_s, "h\nh\n  eth0: 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n");
        tree.interface(u"eth0"_s);
        bump();
        QObject::connect(&sampler, &kit::SystemStatsSampler::snapshotChanged, [this] { ++published; });
    }

    // Half the new ticks busy in user time, a quarter idle.
    void bump()
    {
        // The counters are running totals, so a load comes from the difference between two passes.
        // Of 100 new ticks 50 are user, 25 system and 25 idle, which gives 75 / 100 = 0.75.
        ticks += 100;
        tree.write(u"proc/stat"_s, "cpu0 " + QByteArray::number(ticks / 2) + " 0 " + QByteArray::number(ticks / 4) + ' '
                                       + QByteArray::number(ticks / 4) + " 0 0 0 0 0 0\n");
    }
    void settle()
    {
        // The queue has to finish first: a result not yet posted would be missed by the delivery
        // below.
        sampler.waitForQueue();
        QCoreApplication::sendPostedEvents();
    }
    void advance(double seconds)
    {
        // The counters move once per call and before the scheduler runs, so a pass that falls due
        // in this step finds new ticks.
        bump();
        scheduler.advance(seconds);
        settle();
    }
    // Sets the clock `offset` seconds after the start without the scheduler, as a late wake-up
    // does, then runs what is due.
    void jumpTo(double offset)
    {
        bump();
        clock.setNow(kit::Date{start + offset});
        scheduler.runDue();
        settle();
    }
    void demand(const QString &key, SystemStatsParts parts, double interval, bool history)
    {
        sampler.demand(key, SystemStatsDemand::make(parts, interval, history));
        settle();
    }
    const kit::SystemStatsReading &reading() const { return sampler.snapshot().reading; }
    // The memory series can stand for the others, since an append or a gap lengthens them all
    // alike.
    qsizetype points() const { return sampler.snapshot().history.memory().size(); }
};

TEST(SystemStatsSampler, CombinesDemands)
{
    SamplerRig rig;
    EXPECT_FALSE(rig.sampler.isSampling());
    rig.demand(u"a"_s, cpu, 2, false);
    rig.demand(u"b"_s, memory | network, 1, true);
    // The union of the parts, the shorter of the two intervals, and history because one of the
    // demands wants it.
    EXPECT_EQ(rig.sampler.current(), (SystemStatsDemand{cpu | memory | network, 1, true}));
    EXPECT_EQ(rig.sampler.timer().seconds(), 1);

    // The generation follows the combined demand and not the calls: dropping "b" changes the
    // combination and adds one, while the calls further down leave the combination alone and add
    // nothing.
    const quint64 generation = rig.sampler.generation();
    rig.sampler.demand(u"b"_s, std::nullopt);
    EXPECT_EQ(rig.sampler.current(), (SystemStatsDemand{cpu, 2, false}));
    EXPECT_EQ(rig.sampler.generation(), generation + 1);
    EXPECT_EQ(rig.sampler.timer().seconds(), 2);
    // A fifth of the interval: 2 s * 0.2 = 0.4 s.
    EXPECT_DOUBLE_EQ(rig.sampler.timer().tolerance(), 0.4);

    // The same demand again, or under a second key, restarts nothing; nor does an unknown key.
    rig.demand(u"a"_s, cpu, 2, false);
    rig.demand(u"c"_s, cpu, 2, false);
    rig.sampler.demand(u"unknown"_s, std::nullopt);
    EXPECT_EQ(rig.sampler.generation(), generation + 1);
    rig.sampler.demand(u"c"_s, std::nullopt);
    EXPECT_EQ(rig.sampler.generation(), generation + 1);
}

TEST(SystemStatsSampler, CombinedIntervalIsBounded)
{
    for (const auto &[asked, runs] : {std::pair{0.2, 0.5}, {300.0, 60.0}}) {
        SamplerRig rig;
        // Assigned after making, so only the combination bounds it.
        SystemStatsDemand demand = SystemStatsDemand::make(cpu, 1, false);
        demand.interval = asked;
        rig.sampler.demand(u"a"_s, demand);
        EXPECT_EQ(rig.sampler.timer().seconds(), runs) << asked;
        rig.settle();
    }
}

TEST(SystemStatsSampler, FirstPassHasNoCpuAndNoPoint)
{
    SamplerRig rig;
    rig.demand(u"a"_s, cpu | memory, 1, true);
    EXPECT_EQ(rig.reading().memoryUsed, 750u * 1024);
    // A load needs two sets of counters, so the first pass leaves it absent. That pass adds no
    // history point either, not even for the memory it did read.
    EXPECT_EQ(rig.reading().cpu, std::nullopt);
    EXPECT_EQ(rig.points(), 0);

    // A second pass comes early, within 0.12 s instead of after a whole interval, and brings the
    // first load and the first point. The 0.88 s after it lead up to the regular tick at 1 s.
    rig.advance(0.12);
    EXPECT_DOUBLE_EQ(rig.reading().cpu.value_or(-1), 0.75);
    EXPECT_EQ(rig.reading().cores.size(), 1);
    EXPECT_EQ(rig.sampler.snapshot().history.cpu(), (kit::SystemStatsHistory::Series{0.75}));
    EXPECT_EQ(rig.points(), 1);
    rig.advance(0.88);
    EXPECT_EQ(rig.points(), 2);

    // The last demand gone: idle, the snapshot kept, and the probe starts over.
    const auto kept = rig.sampler.snapshot();
    rig.sampler.demand(u"a"_s, std::nullopt);
    EXPECT_FALSE(rig.sampler.isSampling());
    EXPECT_FALSE(rig.sampler.timer().isActive());
    rig.advance(5);
    EXPECT_EQ(rig.sampler.snapshot(), kept);
    rig.demand(u"a"_s, cpu | memory, 1, true);
    rig.advance(0.12);
    // Five seconds away at one point a second: four gaps, then the point.
    EXPECT_EQ(rig.points(), 7);
}

TEST(SystemStatsSampler, PassOfAnEarlierDemandIsDropped)
{
    SamplerRig rig;
    rig.sampler.demand(u"a"_s, SystemStatsDemand::make(memory, 1, false));
    const int before = rig.sampler.samplesTaken();
    // Changed while the first pass is still on its way.
    rig.sampler.demand(u"a"_s, SystemStatsDemand::make(memory, 2, false));
    rig.settle();
    // Two demands were made, yet one pass counts: the one begun for the 1 s interval is discarded.
    EXPECT_EQ(rig.sampler.samplesTaken(), before + 1);
}

TEST(SystemStatsSampler, PausesBecomeGaps)
{
    SamplerRig rig;
    rig.demand(u"a"_s, memory, 1, true);
    rig.advance(0.12);
    ASSERT_EQ(rig.points(), 1);

    // Locked for ten ticks: the point after is preceded by ten gaps.
    rig.source.send(Event::screenLocked);
    for (int i = 0; i < 10; ++i)
        rig.advance(1);
    EXPECT_EQ(rig.points(), 1);
    rig.source.send(Event::screenUnlocked);
    rig.advance(1);
    // The first point came by 0.12 s and this one at 11 s. The distance of about 10.9 intervals
    // rounds to 11, and one of these is the new point itself, so ten gaps go in: 1 + 10 + 1 = 12.
    ASSERT_EQ(rig.points(), 12);
    EXPECT_EQ(rig.sampler.snapshot().history.memory().sliced(1, 10), kit::SystemStatsHistory::Series(10, std::nullopt));

    // A late tick 1.5 s after the last point adds one gap; one 1.4 s after that adds none.
    rig.jumpTo(12.5);
    // 1.5 intervals round up to 2, which makes one gap at index 12 and the point at 13. The 1.4
    // further down round to 1 and leave no gap.
    ASSERT_EQ(rig.points(), 14);
    EXPECT_EQ(rig.sampler.snapshot().history.memory()[12], std::nullopt);
    rig.jumpTo(13.9);
    ASSERT_EQ(rig.points(), 15);
    EXPECT_EQ(rig.sampler.snapshot().history.memory()[14], 0.75);
}

TEST(SystemStatsSampler, GapAsLongAsTheHistoryEmptiesIt)
{
    SamplerRig rig;
    rig.demand(u"a"_s, memory, 1, true);
    rig.advance(0.12);
    rig.source.send(Event::screenLocked);
    for (int i = 0; i < 60; ++i)
        rig.advance(1);
    rig.source.send(Event::screenUnlocked);
    rig.advance(1);
    // About 61 intervals have passed, which makes 60 gaps. That equals the history's capacity, so
    // it is emptied and the new point stands alone.
    EXPECT_EQ(rig.sampler.snapshot().history.memory(), (kit::SystemStatsHistory::Series{0.75}));
}

TEST(SystemStatsSampler, DiskAtMostEveryFifteenSeconds)
{
    SamplerRig rig;
    const double start = rig.clock.now().secondsSinceReference;
    rig.demand(u"a"_s, disk, 1, false);
    EXPECT_EQ(rig.sampler.lastDiskTime(), start);
    EXPECT_TRUE(rig.reading().diskTotal);
    for (int i = 0; i < 14; ++i)
        rig.advance(1);
    // Fourteen ticks have passed without a disk reading; the one at 15 s is the first that is due.
    EXPECT_EQ(rig.sampler.lastDiskTime(), start);
    rig.advance(1);
    EXPECT_EQ(rig.sampler.lastDiskTime(), start + 15);

    // Added to a running demand, the disk is read at once.
    SamplerRig added;
    added.demand(u"a"_s, memory, 1, false);
    added.advance(3);
    added.demand(u"a"_s, memory | disk, 1, false);
    EXPECT_EQ(added.sampler.lastDiskTime(), added.clock.now().secondsSinceReference);
}

TEST(SystemStatsSampler, StaleCpuIsClearedWhenAskedAgain)
{
    for (const auto &[away, kept] : {std::pair{5.0, true}, {8.0, false}}) {
        SamplerRig rig;
        rig.demand(u"a"_s, cpu | memory, 1, false);
        rig.advance(0.12);
        rig.advance(0.88);
        ASSERT_TRUE(rig.reading().cpu);
        rig.demand(u"a"_s, memory, 1, false);
        rig.advance(away);
        // Asked for without settling, so the checks see the snapshot before a new pass can fill in
        // the load. A load left unread for about 5 s is still shown, while after about 8 s it is
        // cleared together with the cores.
        rig.sampler.demand(u"a"_s, SystemStatsDemand::make(cpu | memory, 1, false));
        EXPECT_EQ(rig.reading().cpu.has_value(), kept) << away;
        EXPECT_EQ(rig.reading().cores.isEmpty(), !kept) << away;
        rig.settle();
    }
}

TEST(SystemStatsSampler, DemoHoldsTheSnapshot)
{
    SamplerRig rig;
    kit::SystemStatsSnapshot demo{kit::SystemStatsReading{}, kit::SystemStatsHistory(5)};
    demo.reading.cpu = 0.42;
    rig.sampler.setDemo(demo);
    EXPECT_EQ(rig.sampler.snapshot(), demo);
    EXPECT_EQ(rig.published, 1);

    rig.demand(u"a"_s, cpu | memory | disk, 1, true);
    rig.advance(2);
    EXPECT_EQ(rig.sampler.snapshot(), demo);
    // Passes go on while the demo is held, without touching the snapshot: one at the demand, the
    // early second one, and the ticks at 1 s and 2 s.
    EXPECT_EQ(rig.sampler.samplesTaken(), 4);

    rig.sampler.setDemo(std::nullopt);
    EXPECT_EQ(rig.sampler.snapshot(), (kit::SystemStatsSnapshot{kit::SystemStatsReading{}, kit::SystemStatsHistory(60)}));
    // Ending the demo also forgets the last disk reading, so the next pass reads the disk without
    // waiting out the 15 s.
    EXPECT_EQ(rig.sampler.lastDiskTime(), -std::numeric_limits<double>::infinity());
    rig.advance(1);
    EXPECT_TRUE(rig.reading().diskTotal);
    // With no demo held, this changes nothing; a second reset would have cleared the disk total.
    rig.sampler.setDemo(std::nullopt);
    EXPECT_TRUE(rig.reading().diskTotal);
}

} // namespace
