#include "kit/widgets/monitors/MacBatteryMonitor.h"

#include "platform/fake/FakePowerSources.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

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
    std::unique_ptr<MacBatteryMonitor> monitor = std::make_unique<MacBatteryMonitor>(events, saver, [this] {
        ++reads;
        return supplies;
    });
};

} // namespace

TEST_F(MacBatteryMonitorTest, FollowsChangesWhileDemanded)
{
    EXPECT_EQ(monitor->status(), charged(50));
    EXPECT_FALSE(monitor->isRunning());
    supplies = charged(49);
    events.announce();
    EXPECT_EQ(monitor->status(), charged(50));

    QSignalSpy published(monitor.get(), &MacBatteryMonitor::statusChanged);
    monitor->demand(u"a"_s, true);
    monitor->demand(u"a"_s, true);
    EXPECT_TRUE(monitor->isRunning());
    EXPECT_EQ(monitor->status(), charged(49));
    supplies = charged(48);
    events.announce();
    EXPECT_EQ(monitor->status().percent, 48);
    saver.setOn(true);
    EXPECT_TRUE(monitor->status().isLowPowerMode);
    EXPECT_EQ(monitor->status().stateText(), u"Low Power Mode"_s);
    // An unchanged reading publishes nothing.
    events.announce();
    EXPECT_EQ(published.count(), 3);

    monitor->demand(u"b"_s, true);
    monitor->demand(u"a"_s, false);
    EXPECT_TRUE(monitor->isRunning());
    monitor->demand(u"b"_s, false);
    EXPECT_FALSE(monitor->isRunning());
    const int readsWhenStopped = reads;
    events.announce();
    EXPECT_EQ(reads, readsWhenStopped);
}

TEST_F(MacBatteryMonitorTest, DemonstrationStatus)
{
    QSignalSpy published(monitor.get(), &MacBatteryMonitor::statusChanged);
    monitor->setDemo(charged(50));
    EXPECT_EQ(published.count(), 0);
    monitor->setDemo(charged(10));
    EXPECT_EQ(monitor->status(), charged(10));
    monitor->demand(u"a"_s, true);
    events.announce();
    EXPECT_EQ(monitor->status(), charged(10));
    monitor->setDemo(std::nullopt);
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
