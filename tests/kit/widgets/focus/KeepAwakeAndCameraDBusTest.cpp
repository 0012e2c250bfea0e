/*
 * Runs the camera claim and the keep-awake session against a second process on the real session
 * bus, with real timers. Both processes open the same folder, whose path goes to the helper as an
 * argument. The helper prints a line once it is ready, and the test goes on only then. Later
 * changes arrive through the event loop, so the tests wait for them with qWaitFor, which keeps it
 * running, instead of sleeping.
 */
#include "kit/concurrency/TimerScheduler.h"
#include "kit/documents/common/SharedFolder.h"
#include "kit/foundation/ClockChangesWatch.h"
#include "kit/system/PellmarActivity.h"
#include "kit/widgets/focus/FamilyCamera.h"
#include "kit/widgets/focus/KeepAwakeShare.h"
#include "platform/SystemClock.h"
#include "platform/dbus/DBusNotificationCenter.h"
#include "platform/dbus/DesktopFamilyApp.h"

#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QProcess>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// One process's side of the shared documents on the real session bus and clock.
struct RealSurroundings {
    kit::SharedFolder folder{.base = testenv::freshFolder(u"family"_s), .namespaceName = std::nullopt};
    platform::DBusNotificationCenter center;
    platform::SystemClock clock;
    // Built on clock, which therefore has to be declared before it.
    kit::TimerScheduler scheduler{clock};
};

// Another process holds the camera as "brisane" and dies without a word: this one sees the
// claim, and sees it lapse on its own once the renewals stop.
TEST(KeepAwakeAndCameraDBus, ClaimOfAKilledProcessLapses)
{
    ASSERT_TRUE(QDBusConnection::sessionBus().isConnected());
    RealSurroundings here;
    kit::FamilyCamera camera(here.folder, here.center, here.clock, here.scheduler);
    camera.refresh();

    QProcess holder;
    holder.start(testenv::helperPath(u"shared_counter"_s), {u"camera"_s, here.folder.base, u"1"_s});
    ASSERT_TRUE(holder.waitForReadyRead(30000));
    ASSERT_EQ(holder.readLine().trimmed(), "holding");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !camera.claimants().empty(); }, 10000));
    EXPECT_EQ(camera.claimants(), std::set<QString>{u"brisane"_s});

    // kill() ends the holder without running its destructors, so it cannot withdraw the claim, and
    // only the lapse can empty claimants().
    holder.kill();
    ASSERT_TRUE(holder.waitForFinished(10000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return camera.claimants().empty(); }, 30000));
    EXPECT_FALSE(camera.isClaimed());
}

// A session started here reaches another process, which stops it; the stop comes back here.
TEST(KeepAwakeAndCameraDBus, KeepAwakeSessionCrossesProcesses)
{
    ASSERT_TRUE(QDBusConnection::sessionBus().isConnected());
    RealSurroundings here;
    kit::ClockChangesWatch clockChanges;
    // No activity sources are passed, so nothing reports sleep or wake here.
    kit::PellmarActivity activity({}, here.scheduler);
    const platform::DesktopFamilyApp family(QDBusConnection::sessionBus());
    kit::SharedDocument<kit::SharedKeepAwake> document(here.folder, QString(kit::SharedKeepAwake::documentName),
                                                       kit::SharedKeepAwake{}, here.center, here.clock);
    kit::KeepAwakeShare share(document, here.clock, [&here] { return kit::SharedKeepAwake::currentBootTime(here.clock.now()); },
                              family, here.scheduler, clockChanges, activity);

    QProcess other;
    other.start(testenv::helperPath(u"shared_counter"_s), {u"keepawake"_s, here.folder.base, u"1"_s});
    ASSERT_TRUE(other.waitForReadyRead(30000));
    ASSERT_EQ(other.readLine().trimmed(), "ready");
    share.start(30, kit::SharedKeepAwake::Mode::system);
    ASSERT_TRUE(share.session().has_value());
    // waitForFinished blocks without running this thread's event loop, so the helper's stop is
    // taken in by the qWaitFor below. The output "seen system" shows that the mode crossed over
    // along with the session.
    ASSERT_TRUE(other.waitForFinished(60000));
    EXPECT_EQ(other.exitCode(), 0);
    EXPECT_EQ(other.readAll().trimmed(), "seen system");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !share.session().has_value(); }, 10000));
}

} // namespace
