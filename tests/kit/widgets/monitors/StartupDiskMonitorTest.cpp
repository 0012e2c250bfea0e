#include "kit/widgets/monitors/StartupDiskMonitor.h"

#include "kit/system/PellmarActivity.h"
#include "platform/fake/FakeActivitySource.h"
#include "platform/fake/ManualScheduler.h"

#include "tests/support/Latch.h"

#include <gtest/gtest.h>

#include <QTest>

#include <atomic>

using namespace Qt::StringLiterals;

namespace {

using kit::StartupDiskMonitor;
using kit::StartupDiskSpace;

const StartupDiskSpace measured = StartupDiskSpace::make(u"Root"_s, 40, 100);
const StartupDiskSpace shown = StartupDiskSpace::make(u"Demo"_s, 10, 100);

// A monitor over a volume whose reads the test counts, and can hold until it lets them go.
class StartupDiskMonitorTest : public ::testing::Test {
protected:
    StartupDiskMonitor::Reader reader()
    {
        return [this]() -> std::optional<StartupDiskSpace> {
            ++reads;
            if (holding)
                gate.wait();
            return answer;
        };
    }
    // Waits until `count` reads have run and their answers arrived.
    void waitForReads(int count)
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return reads.load() >= count && !monitor.isReading(); }, 10000));
    }
    // Lets queued answers arrive.
    static void settle()
    {
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
    }

    platform::ManualScheduler scheduler;
    platform::FakeActivitySource source;
    kit::PellmarActivity activity{{&source}, scheduler};
    std::atomic<int> reads = 0;
    std::atomic<bool> holding = false;
    testenv::Latch gate;
    std::optional<StartupDiskSpace> answer = measured;
    StartupDiskMonitor monitor{activity, reader()};
};

} // namespace

TEST_F(StartupDiskMonitorTest, ReadsAtTheStartAndEveryFiveMinutesWhileWanted)
{
    EXPECT_FALSE(monitor.isRunning());
    monitor.demand(u"widget"_s, true);
    EXPECT_TRUE(monitor.isRunning());
    ASSERT_TRUE(QTest::qWaitFor([&] { return monitor.space().has_value(); }, 10000));
    EXPECT_EQ(monitor.space(), measured);
    EXPECT_EQ(reads, 1);

    // A second key neither reads nor reschedules.
    monitor.demand(u"other"_s, true);
    scheduler.advance(299);
    settle();
    EXPECT_EQ(reads, 1);
    scheduler.advance(1);
    waitForReads(2);

    // A failed read keeps the last value; a paused tick does not read.
    answer = std::nullopt;
    scheduler.advance(300);
    waitForReads(3);
    settle();
    EXPECT_EQ(monitor.space(), measured);
    source.send(kit::ActivitySource::Event::screenLocked);
    scheduler.advance(300);
    settle();
    EXPECT_EQ(reads, 3);

    // Keys form a set: one removal per key stops it, and the value stays.
    monitor.demand(u"widget"_s, true);
    monitor.demand(u"widget"_s, false);
    EXPECT_TRUE(monitor.isRunning());
    monitor.demand(u"other"_s, false);
    EXPECT_FALSE(monitor.isRunning());
    EXPECT_EQ(monitor.space(), measured);
}

TEST_F(StartupDiskMonitorTest, ADemonstrationDropsTheReadInFlight)
{
    holding = true;
    monitor.demand(u"widget"_s, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return reads.load() == 1; }, 10000));
    monitor.setDemo(shown);
    EXPECT_FALSE(monitor.isRunning());
    EXPECT_EQ(monitor.space(), shown);
    gate.open();
    // The held read answers now and must not replace the demonstration.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !monitor.isReading(); }, 10000));
    EXPECT_EQ(monitor.space(), shown);

    // Cleared, it empties the value and reads again for the waiting key.
    monitor.setDemo(std::nullopt);
    EXPECT_TRUE(monitor.isRunning());
    ASSERT_TRUE(QTest::qWaitFor([&] { return monitor.space() == measured; }, 10000));
    EXPECT_EQ(reads, 2);
}

TEST_F(StartupDiskMonitorTest, ClearingADemonstrationWithoutDemandStaysIdle)
{
    monitor.setDemo(shown);
    monitor.setDemo(std::nullopt);
    EXPECT_FALSE(monitor.space().has_value());
    EXPECT_FALSE(monitor.isRunning());
    settle();
    EXPECT_EQ(reads, 0);
}
