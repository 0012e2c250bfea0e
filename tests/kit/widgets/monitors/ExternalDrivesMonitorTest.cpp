/*
 * Drives the monitor through a fake volume service and a hand-moved clock, and checks what it
 * lists, when it stops and how it tracks ejects. A demand or an announced change starts a listing,
 * whose space reads run off the test's thread and whose result is published through the event
 * loop. The tests can hold one such read at a gate, which makes overlapping and abandoned listings
 * repeatable. Ejects are recorded by the fake service and answered by the test, while refusals,
 * forced ejects and pretended ones end as the clock is advanced.
 */
#include "kit/widgets/monitors/ExternalDrivesMonitor.h"

#include "platform/fake/FakeVolumeService.h"
#include "platform/fake/ManualScheduler.h"

#include "tests/support/Latch.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QTest>

#include <atomic>

using namespace Qt::StringLiterals;

namespace {

using kit::ExternalDrive;
using kit::ExternalDrivesMonitor;
using Volume = kit::VolumeService::Volume;

const Volume stick{.mountPoint = u"/media/me/stick"_s, .label = u"Stick"_s, .removable = true};
const Volume card{.mountPoint = u"/media/me/card"_s, .label = u"Card"_s, .removable = true};

std::optional<kit::VolumeSpace> someSpace(const QString &)
{
    return kit::VolumeSpace{.available = 10, .total = 20};
}

ExternalDrive driveOf(const Volume &volume)
{
    return ExternalDrive::make(volume.mountPoint, volume.label, 10, 20);
}

// A monitor over a fake volume service whose space reads the test can hold.
class ExternalDrivesMonitorTest : public ::testing::Test {
protected:
    // Runs after the monitor member has been built, so the stick is in place before a demand but
    // not while the monitor is constructed.
    ExternalDrivesMonitorTest() { service.setVolumes({stick}); }

    kit::SpaceReader spaceReader()
    {
        return [this](const QString &path) {
            ++spaceReads;
            // The exchange lets exactly one read take the hold, and the flag falling back to false
            // tells the test that this read has reached the gate. The read has to be on another
            // thread, or waiting here would block the test that opens the gate.
            if (holdNext.exchange(false))
                gate.wait();
            return someSpace(path);
        };
    }
    bool waitForDrives(const std::vector<ExternalDrive> &drives)
    {
        return QTest::qWaitFor([&] { return monitor.drives() == drives; }, 10000);
    }
    static void settle()
    {
        // Several rounds, because handling one event can post another. It does not wait for work
        // still running on another thread.
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
    }

    platform::FakeVolumeService service;
    platform::ManualScheduler scheduler;
    std::atomic<int> spaceReads = 0;
    std::atomic<bool> holdNext = false;
    testenv::Latch gate;
    // Declared last, so it is built after the service, clock, counters and gate that it uses and
    // is destroyed before them.
    ExternalDrivesMonitor monitor{service, scheduler, spaceReader(), testenv::home() + u"/no-mountinfo"_s};
};

} // namespace

TEST_F(ExternalDrivesMonitorTest, ListsWhileWantedAndOnEveryChange)
{
    monitor.demand(u"widget"_s, true);
    EXPECT_TRUE(monitor.isRunning());
    ASSERT_TRUE(waitForDrives({driveOf(stick)}));

    service.setVolumes({stick, card});
    service.announce();
    // Card comes before Stick although it was mounted second: the list is ordered by name.
    ASSERT_TRUE(waitForDrives({driveOf(card), driveOf(stick)}));

    monitor.demand(u"widget"_s, false);
    EXPECT_FALSE(monitor.isRunning());
    service.setVolumes({});
    service.announce();
    settle();
    // Stopping keeps the last list; it neither empties it nor takes in the change announced
    // afterwards.
    EXPECT_EQ(monitor.drives().size(), 2u);
}

TEST_F(ExternalDrivesMonitorTest, OnlyTheNewestListingPublishes)
{
    monitor.demand(u"widget"_s, true);
    ASSERT_TRUE(waitForDrives({driveOf(stick)}));

    // The first listing of two quick events is held until the second has started, and is dropped.
    service.setVolumes({stick, card});
    // Set before the announcement, since the read may begin as soon as the change is heard.
    holdNext = true;
    service.announce();
    // Once the flag has dropped, the first listing is inside the reader, so the next announcement
    // is sure to overlap it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !holdNext.load(); }, 10000));
    service.setVolumes({card});
    service.announce();
    gate.open();
    ASSERT_TRUE(waitForDrives({driveOf(card)}));
    // Gives the older listing time to arrive late; if it were still published, the stick would
    // come back here.
    settle();
    EXPECT_EQ(monitor.drives(), std::vector{driveOf(card)});
}

TEST_F(ExternalDrivesMonitorTest, AStopDropsTheListingInFlight)
{
    holdNext = true;
    monitor.demand(u"widget"_s, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !holdNext.load(); }, 10000));
    monitor.demand(u"widget"_s, false);
    gate.open();
    settle();
    // Nothing signals that a listing was dropped, so the test allows the released read some real
    // time to finish, then delivers whatever it posted.
    QTest::qWait(50);
    settle();
    EXPECT_TRUE(monitor.drives().empty());
}

TEST_F(ExternalDrivesMonitorTest, EjectsOnceAndRemembersARefusal)
{
    monitor.demand(u"widget"_s, true);
    ASSERT_TRUE(waitForDrives({driveOf(stick)}));

    monitor.eject(driveOf(stick));
    // A second request while the first is unanswered must not reach the service.
    monitor.eject(driveOf(stick));
    ASSERT_EQ(service.ejects().size(), 1u);
    EXPECT_EQ(service.ejects()[0].how, kit::VolumeService::Eject::normal);
    EXPECT_TRUE(monitor.ejecting().contains(stick.mountPoint));

    // The test plays the service's answer: false is a refusal, which ends the eject and starts the
    // time for which it is remembered.
    service.ejects()[0].done(false);
    EXPECT_FALSE(monitor.ejecting().contains(stick.mountPoint));
    EXPECT_TRUE(monitor.refused().contains(stick.mountPoint));
    scheduler.advance(7.9);
    EXPECT_TRUE(monitor.refused().contains(stick.mountPoint));
    // 7.9 and 0.1 make 8.0 seconds, the moment at which the refusal is forgotten.
    scheduler.advance(0.1);
    EXPECT_TRUE(monitor.refused().empty());

    // A new eject clears a refusal at once; a success lists again.
    monitor.markRefused(driveOf(stick));
    monitor.eject(driveOf(stick));
    EXPECT_TRUE(monitor.refused().empty());
    service.setVolumes({});
    service.ejects()[1].done(true);
    ASSERT_TRUE(waitForDrives({}));
    EXPECT_TRUE(monitor.refused().empty());
}

TEST_F(ExternalDrivesMonitorTest, AForcedEjectCountsByWhatIsListedAfresh)
{
    for (const bool gone : {true, false}) {
        SCOPED_TRACE(gone ? "gone" : "still listed");
        service.setVolumes({stick});
        // Unwatched: the published list is stale, so the check must list again.
        monitor.forceEject(driveOf(stick));
        monitor.forceEject(driveOf(stick));
        ASSERT_EQ(service.ejects().size(), 1u);
        EXPECT_EQ(service.ejects()[0].how, kit::VolumeService::Eject::force);
        if (gone)
            service.setVolumes({});
        // The service's answer is never given here; the outcome rests on the listing made when
        // this time is up. That listing arrives through the event loop, hence the wait that
        // follows.
        scheduler.advance(ExternalDrivesMonitor::forceCheckSeconds);
        ASSERT_TRUE(QTest::qWaitFor([&] { return monitor.ejecting().empty(); }, 10000));
        EXPECT_EQ(monitor.refused().contains(stick.mountPoint), !gone);
        // The next round again expects a single recorded eject, and must not start with a refusal
        // left over from this one.
        service.ejects().clear();
        scheduler.advance(ExternalDrivesMonitor::refusalSeconds);
    }
}

TEST_F(ExternalDrivesMonitorTest, ADemonstrationPretendsToEject)
{
    monitor.demand(u"widget"_s, true);
    ASSERT_TRUE(waitForDrives({driveOf(stick)}));
    const std::vector shown{driveOf(card), driveOf(stick)};
    monitor.setDemo(shown);
    EXPECT_FALSE(monitor.isRunning());
    EXPECT_EQ(monitor.drives(), shown);

    monitor.eject(driveOf(card));
    monitor.forceEject(driveOf(stick));
    // Both pretended ejects are still pending at 0.7 seconds and done at 0.8, and the real service
    // is never asked.
    scheduler.advance(0.7);
    EXPECT_EQ(monitor.drives(), shown);
    scheduler.advance(0.1);
    EXPECT_TRUE(monitor.drives().empty());
    EXPECT_TRUE(monitor.ejecting().empty());
    EXPECT_TRUE(service.ejects().empty());

    monitor.setDemo(std::vector<ExternalDrive>{});
    // Ending the demonstration resumes the watch without a new demand, because the one made at the
    // start still stands.
    monitor.setDemo(std::nullopt);
    EXPECT_TRUE(monitor.isRunning());
    ASSERT_TRUE(waitForDrives({driveOf(stick)}));
}
