/*
 * Tests when the battery monitor reads its sources and when it publishes or drops what it read.
 * Readings happen off the test thread, so the test bed can wait for one to begin without letting
 * its result in, which puts stops and further requests in between. Counts are taken as the
 * difference from the last look, so each step accounts only for its own readings.
 */
#include "kit/widgets/devices/AccessoryBatteryMonitor.h"

#include "tests/kit/widgets/devices/AccessoryTestBed.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

using namespace Qt::StringLiterals;
using kit::AccessoryBattery;
using kit::AccessoryBatteryMonitor;
using Event = kit::ActivitySource::Event;

namespace {

class AccessoryBatteryMonitorTest : public ::testing::Test, protected AccessoryTestBed {
protected:
    AccessoryBatteryMonitorTest() { sources.setPowerSources({usbSource(u"Desk Mouse"_s, 55)}); }


    // Built after the test bed's sources and activity, which live in the base class, and destroyed
    // before them.
    AccessoryBatteryMonitor monitor{sources, activity};
};

// The USB mouse from the constructor as the monitor should report it: the id is the name, and one
// main part holds the level.
const AccessoryBattery deskMouse{u"Desk Mouse"_s, u"Desk Mouse"_s, kit::AccessoryBatteryKind::mouse, {{kit::AccessoryBatteryRole::main, 55, false}}};

} // namespace

TEST_F(AccessoryBatteryMonitorTest, RunsWhileAnyKeyIsDemanded)
{
    QSignalSpy running(&monitor, &AccessoryBatteryMonitor::runningChanged);
    // Withdrawing a key that was never demanded changes nothing.
    monitor.demand(u"never"_s, false);
    EXPECT_FALSE(monitor.isRunning());
    monitor.demand(u"a"_s, true);
    // Repeating a held key starts no second reading.
    monitor.demand(u"a"_s, true);
    EXPECT_EQ(newReadings(1), 1);
    EXPECT_EQ(monitor.devices(), std::vector{deskMouse});
    EXPECT_TRUE(monitor.hasRead());
    monitor.demand(u"b"_s, true);
    monitor.demand(u"a"_s, false);
    EXPECT_TRUE(monitor.isRunning());
    monitor.demand(u"b"_s, false);
    EXPECT_FALSE(monitor.isRunning());
    // One change on the first demand and one on the last withdrawal; swapping between keys gives
    // none.
    EXPECT_EQ(running.count(), 2);
    // Neither a change of the sources nor two minutes of time causes a reading once stopped, and
    // the last list stays.
    sources.announcePowerSources();
    scheduler.advance(120);
    EXPECT_EQ(newReadings(), 0);
    EXPECT_EQ(monitor.devices(), std::vector{deskMouse});
}

TEST_F(AccessoryBatteryMonitorTest, RequestsDuringAReadingGiveOneMoreAfterIt)
{
    monitor.start();
    ASSERT_TRUE(readingsReach(1));
    // The event loop hasn't run, so the first result is still out when the three requests below
    // arrive.
    monitor.read();
    sources.announcePowerSources();
    monitor.read();
    // The first reading plus one for all three requests.
    EXPECT_EQ(newReadings(2), 2);
    EXPECT_EQ(newReadings(), 0);
}

TEST_F(AccessoryBatteryMonitorTest, AStopOrADemonstrationDropsTheReadingInFlight)
{
    monitor.start();
    ASSERT_TRUE(readingsReach(1));
    monitor.stop();
    // The result arrives after the stop and must not be published.
    deliver();
    EXPECT_TRUE(monitor.devices().empty());
    EXPECT_FALSE(monitor.hasRead());

    monitor.start();
    // The sources count from the beginning, so the dropped reading is the first and this one the
    // second.
    ASSERT_TRUE(readingsReach(2));
    const std::vector<AccessoryBattery> demo{{u"demo"_s, u"Demo Buds"_s, kit::AccessoryBatteryKind::airpodsPro, {}}};
    monitor.setDemo(demo);
    EXPECT_EQ(monitor.devices(), demo);
    EXPECT_TRUE(monitor.hasRead());
    deliver();
    EXPECT_EQ(monitor.devices(), demo);
    // Moves the baseline past the readings above, so the next count covers the demonstration
    // alone.
    readings = sources.readings();
    sources.announcePowerSources();
    scheduler.advance(120);
    EXPECT_EQ(newReadings(), 0);

    // Leaving the demonstration empties the list at once, then reads afresh while running.
    monitor.setDemo(std::nullopt);
    EXPECT_TRUE(monitor.devices().empty());
    EXPECT_FALSE(monitor.hasRead());
    EXPECT_EQ(newReadings(1), 1);
    EXPECT_EQ(monitor.devices(), std::vector{deskMouse});
    monitor.stop();
    // While stopped, entering and leaving the demonstration must not start a reading.
    monitor.setDemo(demo);
    monitor.setDemo(std::nullopt);
    EXPECT_EQ(newReadings(), 0);
}

TEST_F(AccessoryBatteryMonitorTest, ReadsEveryMinuteUnlessPausedAndOnEveryChange)
{
    monitor.start();
    EXPECT_EQ(newReadings(1), 1);
    QSignalSpy published(&monitor, &AccessoryBatteryMonitor::devicesChanged);
    scheduler.advance(60);
    EXPECT_EQ(newReadings(1), 1);
    // The minute's reading found the same level, so no change was announced.
    EXPECT_EQ(published.count(), 0);

    activitySource.send(Event::screenLocked);
    scheduler.advance(120);
    EXPECT_EQ(newReadings(), 0);
    // The screen is still locked: the timed readings pause, but an announced change is read at
    // once.
    sources.setPowerSources({});
    sources.announcePowerSources();
    EXPECT_EQ(newReadings(1), 1);
    EXPECT_TRUE(monitor.devices().empty());
    EXPECT_EQ(published.count(), 1);
}
