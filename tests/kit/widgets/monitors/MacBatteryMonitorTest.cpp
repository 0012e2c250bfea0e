#include "kit/widgets/monitors/MacBatteryMonitor.h"

#include "platform/fake/FakePowerSources.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QThread>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

using kit::MacBatteryMonitor;
using kit::MacBatteryStatus;

MacBatteryStatus charged(int percent)
{
    return MacBatteryStatus::make(true, percent, false, false, false, std::nullopt, 120, false, false, std::nullopt);
}

// A monitor over supplies the test sets and changes it announces.
struct MacBatteryMonitorTest : ::testing::Test {
    platform::FakePowerSourceEvents events;
    platform::FakePowerSaverMode saver;
    MacBatteryStatus supplies = charged(50);
    int reads = 0;
    // The threads the supplies were read on.
    QList<QThread *> readers;
    std::unique_ptr<MacBatteryMonitor> monitor = std::make_unique<MacBatteryMonitor>(events, saver, [this] {
        ++reads;
        readers.append(QThread::currentThread());
        return supplies;
    });

    void SetUp() override { monitor->waitForReading(); }
    // Announces a power-source change and waits for the reading it asks for.
    void announce()
    {
        events.announce();
        monitor->waitForReading();
    }
};

} // namespace

TEST_F(MacBatteryMonitorTest, FollowsChangesWhileDemanded)
{
    EXPECT_EQ(monitor->status(), charged(50));
    EXPECT_FALSE(monitor->isRunning());
    supplies = charged(49);
    announce();
    EXPECT_EQ(monitor->status(), charged(50));

    QSignalSpy published(monitor.get(), &MacBatteryMonitor::statusChanged);
    monitor->demand(u"a"_s, true);
    monitor->demand(u"a"_s, true);
    EXPECT_TRUE(monitor->isRunning());
    monitor->waitForReading();
    EXPECT_EQ(monitor->status(), charged(49));
    supplies = charged(48);
    announce();
    EXPECT_EQ(monitor->status().percent, 48);
    saver.setOn(true);
    monitor->waitForReading();
    EXPECT_TRUE(monitor->status().isLowPowerMode);
    EXPECT_EQ(monitor->status().stateText(), u"Low Power Mode"_s);
    // An unchanged reading publishes nothing.
    announce();
    EXPECT_EQ(published.count(), 3);

    monitor->demand(u"b"_s, true);
    monitor->demand(u"a"_s, false);
    EXPECT_TRUE(monitor->isRunning());
    monitor->demand(u"b"_s, false);
    EXPECT_FALSE(monitor->isRunning());
    monitor->waitForReading();
    const int readsWhenStopped = reads;
    announce();
    EXPECT_EQ(reads, readsWhenStopped);
}

// The drivers' files can be slow to answer: every reading is taken off the UI thread, and
// changes that come while one is under way are answered by one more reading after it.
TEST_F(MacBatteryMonitorTest, ReadsOffTheUIThread)
{
    monitor->demand(u"a"_s, true);
    supplies = charged(40);
    for (int i = 0; i < 5; ++i)
        events.announce();
    monitor->waitForReading();
    EXPECT_EQ(monitor->status(), charged(40));
    EXPECT_LE(reads, 1 + 3) << "at most the first, the demand's, the one under way and one after it";
    ASSERT_FALSE(readers.isEmpty());
    for (QThread *reader : std::as_const(readers))
        EXPECT_NE(reader, QThread::currentThread());
}

TEST_F(MacBatteryMonitorTest, DemonstrationStatus)
{
    QSignalSpy published(monitor.get(), &MacBatteryMonitor::statusChanged);
    monitor->setDemo(charged(50));
    EXPECT_EQ(published.count(), 0);
    monitor->setDemo(charged(10));
    EXPECT_EQ(monitor->status(), charged(10));
    monitor->demand(u"a"_s, true);
    announce();
    EXPECT_EQ(monitor->status(), charged(10));
    monitor->setDemo(std::nullopt);
    monitor->waitForReading();
    EXPECT_EQ(monitor->status(), charged(50));
}

TEST_F(MacBatteryMonitorTest, ARunningMonitorGoesQuietly)
{
    monitor->demand(u"a"_s, true);
    monitor.reset();
    // Nothing reaches the monitor that is gone.
    events.announce();
    saver.setOn(true);
    SUCCEED();
}
