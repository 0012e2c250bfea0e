/*
 * Runs the connected devices monitor against fake sources and a hand-moved scheduler, and counts
 * how often the sources are read. Demand from named keys starts and stops the watching;
 * announcements, unlocking and a five-minute timer then cause reads, whose results arrive later
 * and are published if the list changed. Scheduler time moves only when a test advances it, while
 * waiting for a result to arrive uses real time. Tests therefore advance the scheduler first, then
 * wait or deliver, and then look at the monitor.
 */
#include "kit/widgets/devices/ConnectedDevicesMonitor.h"

#include "tests/kit/widgets/devices/AccessoryTestBed.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

using namespace Qt::StringLiterals;
using kit::ConnectedDevice;
using kit::ConnectedDevicesMonitor;
using Event = kit::ActivitySource::Event;

namespace {

// The test bed is a base class, so its sources, activity and scheduler exist before the monitor
// that is handed them and outlive it.
class ConnectedDevicesMonitorTest : public ::testing::Test, protected AccessoryTestBed {
protected:
    ConnectedDevicesMonitorTest() { sources.setPowerSources({usbSource(u"Desk Mouse"_s, 55)}); }

    // Starts watching and lets the first read, and the second one a new device brings, arrive.
    void watchAndSettle()
    {
        monitor.demand(u"widget"_s, true);
        scheduler.runDue();
        // A fatal assertion returns from the function it stands in, which is why this helper has
        // to be void.
        ASSERT_TRUE(QTest::qWaitFor([&] { return monitor.hasRead(); }, 20000));
        // The mouse is new to the first read, and a new device brings a further read 2.25 s later.
        // Without this step that read would be counted in the test that follows.
        scheduler.advance(2.25);
        ASSERT_TRUE(readingsReach(2));
        deliver();
        // Sets the baseline from which the test counts its own readings.
        readings = sources.readings();
    }

    ConnectedDevicesMonitor monitor{sources, activity, scheduler};
};

// With no address to go by, the id is "name:" followed by the lower-cased name: "Desk Mouse"
// becomes "name:desk mouse".
const ConnectedDevice deskMouse{u"name:desk mouse"_s, u"Desk Mouse"_s, kit::ConnectedDeviceKind::mouse, {{ConnectedDevice::Part::main, {55, false}}}};

} // namespace

TEST_F(ConnectedDevicesMonitorTest, WatchesWhileAnyKeyIsWantedAndReadsAtOnceOnStart)
{
    EXPECT_FALSE(monitor.isWatching());
    watchAndSettle();
    EXPECT_EQ(monitor.devices(), std::vector{deskMouse});

    // The second key joins before the first leaves, so demand is handed over without a gap and the
    // watching goes on.
    monitor.demand(u"other"_s, true);
    monitor.demand(u"widget"_s, false);
    EXPECT_TRUE(monitor.isWatching());
    monitor.demand(u"other"_s, false);
    EXPECT_FALSE(monitor.isWatching());
    sources.announceDevices();
    // Long enough for two rounds of the five-minute timer, so this shows that a stop ends the
    // timer as well as the announcements.
    scheduler.advance(600);
    EXPECT_EQ(newReadings(), 0);
    // Stopping keeps what was shown.
    EXPECT_EQ(monitor.devices(), std::vector{deskMouse});

    monitor.demand(u"widget"_s, true);
    // No time is advanced: a start reads immediately, without the quarter-second delay that
    // announcements get.
    scheduler.runDue();
    EXPECT_EQ(newReadings(1), 1);
}

TEST_F(ConnectedDevicesMonitorTest, ABurstOfTriggersGivesOneReadAQuarterSecondAfterTheLast)
{
    watchAndSettle();
    sources.announceDevices();
    scheduler.advance(0.1);
    sources.announcePowerSources();
    scheduler.advance(0.1);
    sources.announceDevices();
    // The announcements fall at 0, 0.1 and 0.2 s, and each one restarts the delay. The read is due
    // at 0.45 s, so at 0.44 s there is still none.
    scheduler.advance(0.24);
    EXPECT_EQ(newReadings(), 0);
    scheduler.advance(0.01);
    EXPECT_EQ(newReadings(1), 1);
    // Known devices bring no second read; the safety net reads every five minutes.
    scheduler.advance(297);
    EXPECT_EQ(newReadings(), 0);
    // Since watching began, 2.25 + 0.45 + 297 = 299.7 s have passed, and this step goes to 300.3
    // s. The five minutes thus run from the start of watching; counted from the last read at 2.7
    // s, nothing would be due yet.
    scheduler.advance(0.6);
    EXPECT_EQ(newReadings(1), 1);
}

TEST_F(ConnectedDevicesMonitorTest, OnlyANewDeviceBringsASecondReadAndOnlyAChangePublishes)
{
    sources.setPowerSources({});
    monitor.demand(u"widget"_s, true);
    QSignalSpy published(&monitor, &ConnectedDevicesMonitor::devicesChanged);
    QSignalSpy hasRead(&monitor, &ConnectedDevicesMonitor::hasReadChanged);
    scheduler.runDue();
    ASSERT_TRUE(QTest::qWaitFor([&] { return monitor.hasRead(); }, 20000));
    EXPECT_EQ(hasRead.count(), 1);
    // The first read found an empty list, equal to what was already shown, so hasRead changes but
    // no new list is published.
    EXPECT_EQ(published.count(), 0);
    readings = sources.readings();
    scheduler.advance(10);
    EXPECT_EQ(newReadings(), 0);

    sources.setPowerSources({usbSource(u"Desk Mouse"_s, 55)});
    sources.announcePowerSources();
    scheduler.advance(0.25);
    EXPECT_EQ(newReadings(1), 1);
    EXPECT_EQ(published.count(), 1);
    scheduler.advance(2.24);
    EXPECT_EQ(newReadings(), 0);
    scheduler.advance(0.01);
    EXPECT_EQ(newReadings(1), 1);
    // The follow-up read found the same mouse at the same level, so the count stays at one.
    EXPECT_EQ(published.count(), 1);
    scheduler.advance(10);
    EXPECT_EQ(newReadings(), 0);
}

TEST_F(ConnectedDevicesMonitorTest, AReadInFlightIsDroppedByAStopOrARestart)
{
    monitor.demand(u"widget"_s, true);
    scheduler.runDue();
    // The sources have been read, but the result has not been delivered yet. The stop has to fall
    // into that gap.
    ASSERT_TRUE(readingsReach(1));
    monitor.demand(u"widget"_s, false);
    deliver();
    EXPECT_TRUE(monitor.devices().empty());
    EXPECT_FALSE(monitor.hasRead());

    QSignalSpy published(&monitor, &ConnectedDevicesMonitor::devicesChanged);
    monitor.demand(u"widget"_s, true);
    scheduler.runDue();
    ASSERT_TRUE(readingsReach(2));
    monitor.demand(u"widget"_s, false);
    // The read under way saw the mouse, the one after the restart sees the keyboard. If the old
    // result were accepted, the mouse would be published too and the count below would be 2.
    sources.setPowerSources({usbSource(u"Keyboard"_s, 80)});
    monitor.demand(u"widget"_s, true);
    scheduler.runDue();
    ASSERT_TRUE(QTest::qWaitFor([&] { return monitor.hasRead(); }, 20000));
    deliver();
    ASSERT_EQ(published.count(), 1);
    EXPECT_EQ(monitor.devices().at(0).name, u"Keyboard"_s);
}

TEST_F(ConnectedDevicesMonitorTest, NothingIsReadWhileLockedAndTheWakeReadsAQuarterSecondLater)
{
    watchAndSettle();
    activitySource.send(Event::screenLocked);
    sources.announceDevices();
    // Outlasts the five-minute timer, so both the announcement and the timer are shown to be held
    // back by the lock.
    scheduler.advance(301);
    EXPECT_EQ(newReadings(), 0);

    activitySource.send(Event::screenUnlocked);
    scheduler.advance(0.24);
    EXPECT_EQ(newReadings(), 0);
    scheduler.advance(0.01);
    EXPECT_EQ(newReadings(1), 1);
}

TEST_F(ConnectedDevicesMonitorTest, ADemonstrationListStandsInForReadings)
{
    watchAndSettle();
    const std::vector<ConnectedDevice> demo{{u"AA:BB:CC:DD:EE:FF"_s, u"Demo Buds"_s, kit::ConnectedDeviceKind::airpodsPro, {}}};
    monitor.setDemo(demo);
    EXPECT_FALSE(monitor.isWatching());
    EXPECT_EQ(monitor.devices(), demo);
    EXPECT_TRUE(monitor.hasRead());
    sources.announceDevices();
    scheduler.advance(600);
    EXPECT_EQ(newReadings(), 0);

    // Ending the demonstration discards its list and the read state. The key wanted before it is
    // still remembered, so watching resumes without a new demand.
    monitor.setDemo(std::nullopt);
    EXPECT_TRUE(monitor.devices().empty());
    EXPECT_FALSE(monitor.hasRead());
    EXPECT_TRUE(monitor.isWatching());
    scheduler.runDue();
    ASSERT_TRUE(QTest::qWaitFor([&] { return monitor.hasRead(); }, 20000));
    EXPECT_EQ(monitor.devices(), std::vector{deskMouse});

    // With nobody wanting the list, leaving the demonstration reads nothing.
    monitor.demand(u"widget"_s, false);
    monitor.setDemo(demo);
    monitor.setDemo(std::nullopt);
    EXPECT_FALSE(monitor.isWatching());
}
