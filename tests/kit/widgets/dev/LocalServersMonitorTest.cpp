/*
 * Drives a local servers monitor with a fake clock, a hand-moved scheduler and a scan function
 * that only queues its completion callback, so a test decides when a scan ends and what it found.
 * The tests cover polling on demand, publishing of changed results, stopping of processes by
 * recorded identity, and the demo lists that stand in for scans. Each test builds its own rig, and
 * a scan must have begun before it can be answered, because answering takes the oldest queued
 * callback.
 */
#include "kit/widgets/dev/LocalServersMonitor.h"

#include "kit/system/PellmarActivity.h"
#include "platform/fake/FakeActivitySource.h"
#include "platform/fake/FakeAppLauncher.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/ManualScheduler.h"
#include "tests/kit/widgets/dev/DevTestProcesses.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <csignal>

using namespace Qt::StringLiterals;

namespace {

using kit::LocalServer;
using Force = kit::LocalServersMonitor::Force;
using Result = std::optional<QList<LocalServer>>;

// The identity stays unset, so outside demo mode a test must fill it in before stop will accept
// the server.
LocalServer server(qint32 pid, qint64 port, bool service = false)
{
    return LocalServer{.pid = pid, .name = u"node"_s, .port = port, .host = u"localhost"_s, .isService = service};
}

// A monitor whose scans wait until the test answers them.
struct MonitorRig {
    platform::FakeClock clock;
    platform::ManualScheduler scheduler{clock};
    platform::FakeActivitySource source;
    kit::PellmarActivity activity{{&source}, scheduler};
    platform::FakeAppLauncher launcher;
    QList<std::function<void(Result)>> scans;
    // Declared last because it uses the members above: they are built before it and outlive it.
    kit::LocalServersMonitor monitor{
        [this](QObject *, std::function<void(Result)> done) { scans.append(std::move(done)); }, launcher, activity,
        scheduler, clock};

    // The callback leaves the queue before it runs, so a scan started from inside it is not
    // mistaken for this one.
    void answer(const Result &result) { scans.takeFirst()(result); }
};

TEST(LocalServersMonitor, OneScanAtATimeAndNothingRepublished)
{
    MonitorRig rig;
    QSignalSpy servers(&rig.monitor, &kit::LocalServersMonitor::serversChanged);
    QSignalSpy scanned(&rig.monitor, &kit::LocalServersMonitor::scannedChanged);
    EXPECT_FALSE(rig.monitor.isPolling());
    rig.monitor.demand(u"view.A"_s, true);
    ASSERT_EQ(rig.scans.size(), 1) << "the first demand looks at once";
    EXPECT_TRUE(rig.monitor.isScanning());
    rig.monitor.scan();
    rig.monitor.refresh();
    EXPECT_EQ(rig.scans.size(), 1) << "asked while one runs: dropped";

    rig.answer(std::nullopt);
    EXPECT_FALSE(rig.monitor.isScanning());
    EXPECT_TRUE(rig.monitor.isScanned()) << "even when the servers could not be listed";
    EXPECT_EQ(servers.count(), 0);

    const QList<LocalServer> found{server(10, 3000), server(10, 3001), server(20, 5432, true)};
    // Only a poll can have queued the scan answered next, since the requests made during the first
    // one were dropped.
    rig.scheduler.advance(kit::LocalServersMonitor::interval);
    rig.answer(found);
    EXPECT_EQ(servers.count(), 1);
    EXPECT_EQ(rig.monitor.apps(), found.first(2));
    EXPECT_EQ(rig.monitor.services(), found.mid(2));
    EXPECT_TRUE(rig.monitor.isListed(server(10, 9999))) << "the same process on another port";
    EXPECT_FALSE(rig.monitor.isListed(server(11, 3000)));

    rig.scheduler.advance(kit::LocalServersMonitor::interval);
    rig.answer(found);
    rig.monitor.refresh();
    rig.answer(std::nullopt);
    EXPECT_EQ(servers.count(), 1) << "the same result and an absent one publish nothing";
    EXPECT_EQ(rig.monitor.servers(), found);
    // Four scans have been answered by now, yet the flag changed just once, at the first.
    EXPECT_EQ(scanned.count(), 1);

    // An id is pid and port joined by a colon; 99:1 matches no found server, so just one address
    // is opened.
    rig.monitor.open(u"10:3001"_s);
    rig.monitor.open(u"99:1"_s);
    EXPECT_EQ(rig.launcher.opened, (QList<QUrl>{QUrl(u"http://localhost:3001"_s)}));

    rig.monitor.demand(u"view.A"_s, false);
    EXPECT_FALSE(rig.monitor.isPolling());
    rig.scheduler.advance(100);
    EXPECT_TRUE(rig.scans.isEmpty()) << "no demand, no scan";
}

TEST(LocalServersMonitor, StopsOnlyTheProcessTheScanFound)
{
    MonitorRig rig;
    const auto running = [](const testenv::SleeperProcess &sleeper) {
        LocalServer found = server(sleeper.pid(), 3000);
        found.identity = kit::ProcessIdentity::of(found.pid);
        return found;
    };

    testenv::SleeperProcess stranger;
    LocalServer reused = running(stranger);
    ASSERT_TRUE(reused.identity);
    // Pid and name still match the live process; the start time alone tells the record from it.
    reused.identity->startTime += 1;
    EXPECT_FALSE(rig.monitor.stop(reused, Force::yes)) << "the id now names a later process";
    LocalServer unknown = running(stranger);
    unknown.identity.reset();
    EXPECT_FALSE(rig.monitor.stop(unknown, Force::yes));
    EXPECT_FALSE(rig.monitor.stop(server(1, 3000), Force::no));
    EXPECT_FALSE(stranger.process.waitForFinished(200)) << "nothing was sent";
    rig.scheduler.advance(1);
    EXPECT_TRUE(rig.scans.isEmpty()) << "no rescan after a refused stop";

    for (const auto &[force, signal] : {std::pair(Force::no, SIGTERM), std::pair(Force::yes, SIGKILL)}) {
        testenv::SleeperProcess sleeper;
        ASSERT_TRUE(rig.monitor.stop(running(sleeper), force));
        ASSERT_TRUE(sleeper.process.waitForFinished(10000));
        // A process killed by a signal ends as a crash, and its exit code is then the signal
        // number, which shows which of the two was sent.
        EXPECT_EQ(sleeper.process.exitStatus(), QProcess::CrashExit);
        EXPECT_EQ(sleeper.process.exitCode(), signal);
        // 0.65 s is just short of the delay, and 0.65 + 0.1 = 0.75 s is just past it.
        rig.scheduler.advance(0.65);
        EXPECT_TRUE(rig.scans.isEmpty());
        rig.scheduler.advance(0.1);
        ASSERT_EQ(rig.scans.size(), 1) << "rescanned 0.7 s after the stop";
        // Ends this scan, so that the rescan of the next round is not dropped as overlapping.
        rig.answer(QList<LocalServer>{});
    }
}

TEST(LocalServersMonitor, DemoMode)
{
    MonitorRig rig;
    rig.monitor.demand(u"view.A"_s, true);
    ASSERT_EQ(rig.scans.size(), 1);
    const QList<LocalServer> demo{server(1, 3000), server(2, 4000), server(1, 3000)};
    rig.monitor.setDemo(demo, false);
    EXPECT_TRUE(rig.monitor.isDemo());
    EXPECT_FALSE(rig.monitor.isScanned());
    rig.answer(QList<LocalServer>{server(9, 9000)});
    EXPECT_EQ(rig.monitor.servers(), demo) << "a scan begun before the demo changes nothing";
    EXPECT_FALSE(rig.monitor.isScanning());
    rig.monitor.refresh();
    EXPECT_TRUE(rig.scans.isEmpty()) << "no scans in demo mode";

    EXPECT_TRUE(rig.monitor.stop(u"1:3000"_s, false)) << "pid 1 in a demo is only a picture";
    // The list changes between 0.85 and 0.95 s after the stop, not at once.
    rig.scheduler.advance(0.85);
    EXPECT_EQ(rig.monitor.servers().size(), 3);
    rig.scheduler.advance(0.1);
    // The first and third entries share pid 1, so 3 - 2 = 1 entry is left, the one with pid 2.
    EXPECT_EQ(rig.monitor.servers(), demo.mid(1, 1)) << "every server of that id goes";

    rig.monitor.setDemo(demo, true);
    EXPECT_TRUE(rig.monitor.isScanned());
    // Leaving clears the scanned state as well, even though the flag passed here is true.
    rig.monitor.setDemo(std::nullopt, true);
    EXPECT_FALSE(rig.monitor.isDemo());
    EXPECT_TRUE(rig.monitor.servers().isEmpty());
    EXPECT_FALSE(rig.monitor.isScanned());
    EXPECT_EQ(rig.scans.size(), 1) << "leaving while demanded scans at once";
    rig.answer(std::nullopt);

    rig.monitor.demand(u"view.A"_s, false);
    rig.monitor.setDemo(demo, true);
    rig.monitor.setDemo(std::nullopt, false);
    EXPECT_TRUE(rig.scans.isEmpty()) << "nobody demands it";
}

} // namespace
