/*
 * Drives the monitor with a reader that queues each request until the test answers it, and with a
 * clock and scheduler moved by hand. A view's demand starts the reading, an answer sets the state
 * and with it the time to the next read, and without demand nothing is scheduled. Because answers
 * are given by hand, tests can change the picked list, look again or enter demo mode while a read
 * is still under way.
 */
#include "kit/widgets/github/GitHubActionsMonitor.h"
#include "kit/system/PellmarActivity.h"
#include "platform/fake/FakeActivitySource.h"
#include "platform/fake/FakeAppLauncher.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/ManualScheduler.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

using namespace Qt::StringLiterals;

namespace {

using Kind = kit::GitHubAccountState::Kind;
using State = kit::GitHubAccountState;
using Status = kit::GitHubWorkflowRun::Status;
using Reading = kit::GitHubActionsReading;
using Monitor = kit::GitHubActionsMonitor;

// The address follows from the id, so two runs with equal id and status compare equal; the tests
// for unchanged readings rely on this.
kit::GitHubWorkflowRun run(qint64 id, Status status)
{
    return {.id = id,
            .repository = u"o/a"_s,
            .status = status,
            .url = QUrl(u"https://github.com/o/a/actions/runs/"_s + QString::number(id))};
}

Reading ready(QList<kit::GitHubWorkflowRun> runs, QStringList repositories = {u"o/a"_s}, bool partial = false)
{
    return {.state = State::of(Kind::ready), .runs = std::move(runs), .repositories = std::move(repositories), .partial = partial};
}

// A monitor whose reads wait until the test answers them.
struct MonitorRig {
    // What the monitor asked for, and the callback it waits on. No found list means that the
    // reader has to discover the repositories itself, unless some are picked.
    struct Request {
        QStringList picked;
        std::optional<QStringList> found;
        std::function<void(Reading)> done;
    };

    // Members are made in this order and destroyed in reverse: the clock comes before the
    // scheduler that uses it, and the list of reads before the monitor whose reader appends to it.
    platform::FakeClock clock;
    platform::ManualScheduler scheduler{clock};
    platform::FakeActivitySource source;
    kit::PellmarActivity activity{{&source}, scheduler};
    platform::FakeAppLauncher launcher;
    QList<Request> reads;
    Monitor monitor{[this](QObject *, QStringList picked, std::optional<QStringList> found,
                           std::function<void(Reading)> done) { reads.append({picked, found, std::move(done)}); },
                    launcher, activity, scheduler, clock};

    // The request leaves the list before its callback runs, since the callback may start the next
    // read at once and append it. With no read waiting, the assertion fails and returns from here,
    // not from the calling test.
    void answer(const Reading &reading)
    {
        ASSERT_FALSE(reads.isEmpty());
        reads.takeFirst().done(reading);
    }
};

TEST(GitHubActionsMonitor, StartsEmptyAndIdleUntilDemanded)
{
    MonitorRig rig;
    EXPECT_EQ(rig.monitor.state(), State());
    EXPECT_TRUE(rig.monitor.runs().isEmpty());
    EXPECT_EQ(rig.monitor.checked(), std::nullopt);
    EXPECT_FALSE(rig.monitor.isRefreshing());
    EXPECT_FALSE(rig.monitor.isDemo());
    EXPECT_EQ(rig.monitor.pollInterval(), 180);

    rig.monitor.setPicked({u"o/a"_s});
    // A whole hour is far beyond the 180 s interval, so a stray timer would have shown itself.
    rig.scheduler.advance(3600);
    EXPECT_TRUE(rig.reads.isEmpty()) << "nothing reads without a view";
    EXPECT_EQ(rig.scheduler.waiting(), 0);

    rig.monitor.demand(u"view.A"_s, true);
    ASSERT_EQ(rig.reads.size(), 1);
    EXPECT_EQ(rig.reads[0].picked, QStringList{u"o/a"_s});
    rig.answer(ready({}));
    // Withdrawing the last demand must also cancel the next poll, not just ignore it when it
    // fires.
    rig.monitor.demand(u"view.A"_s, false);
    EXPECT_FALSE(rig.monitor.isPolling());
    EXPECT_EQ(rig.scheduler.waiting(), 0);
}

TEST(GitHubActionsMonitor, AppliesReadingsAndSetsTheRhythm)
{
    MonitorRig rig;
    rig.monitor.demand(u"view.A"_s, true);
    EXPECT_TRUE(rig.monitor.isRefreshing());
    // A look while a read is under way starts nothing; it only counts as a look.
    rig.clock.advance(5);
    rig.monitor.refreshNow();
    EXPECT_EQ(rig.reads.size(), 1);

    // A queued run counts as active, which shortens the interval from 180 s to 30 s; a passed one
    // does not.
    rig.answer(ready({run(1, Status::queued), run(2, Status::passed)}));
    EXPECT_FALSE(rig.monitor.isRefreshing());
    EXPECT_EQ(rig.monitor.state(), State::of(Kind::ready));
    EXPECT_TRUE(rig.monitor.hasActiveRuns());
    EXPECT_EQ(rig.monitor.checked(), rig.clock.now());
    EXPECT_EQ(rig.monitor.pollInterval(), 30);

    // An equal reading moves only the time of the check.
    QSignalSpy runs(&rig.monitor, &Monitor::runsChanged);
    QSignalSpy repositories(&rig.monitor, &Monitor::repositoriesChanged);
    QSignalSpy partial(&rig.monitor, &Monitor::partialChanged);
    QSignalSpy state(&rig.monitor, &Monitor::stateChanged);
    QSignalSpy checked(&rig.monitor, &Monitor::checkedChanged);
    rig.scheduler.advance(30);
    rig.answer(ready({run(1, Status::queued), run(2, Status::passed)}));
    EXPECT_EQ(runs.size() + repositories.size() + partial.size() + state.size(), 0);
    EXPECT_EQ(checked.size(), 1);
    EXPECT_EQ(rig.monitor.checked(), rig.clock.now());

    rig.scheduler.advance(30);
    rig.answer(ready({run(2, Status::passed)}, {u"o/a"_s}, true));
    EXPECT_TRUE(rig.monitor.isPartial());
    EXPECT_EQ(rig.monitor.pollInterval(), 180);

    // Offline keeps the data and looks again in a minute.
    const kit::Date lastGood = rig.clock.now();
    rig.scheduler.advance(180);
    // This reading carries no runs, yet the run known before stays and the time of the last good
    // check does not move.
    rig.answer({.state = State::of(Kind::offline)});
    EXPECT_EQ(rig.monitor.state(), State::of(Kind::offline));
    EXPECT_EQ(rig.monitor.runs().size(), 1);
    EXPECT_EQ(rig.monitor.checked(), lastGood);
    EXPECT_EQ(rig.monitor.pollInterval(), 60);

    // The same failure twice is published once; another text again.
    state.clear();
    // The first wait is the 60 s of the offline state, the later ones 180 s. Offline to "x" is one
    // change, "x" to "x" none, "x" to "y" another: two signals.
    for (const QString &message : {u"x"_s, u"x"_s, u"y"_s}) {
        rig.scheduler.advance(rig.monitor.pollInterval());
        rig.answer({.state = State::failed(message)});
    }
    EXPECT_EQ(state.size(), 2);
    EXPECT_EQ(rig.monitor.runs().size(), 1);
    EXPECT_EQ(rig.monitor.pollInterval(), 180);

    // Signed out empties everything.
    rig.scheduler.advance(180);
    rig.answer({.state = State::of(Kind::signedOut)});
    EXPECT_EQ(rig.monitor.state(), State::of(Kind::signedOut));
    EXPECT_TRUE(rig.monitor.runs().isEmpty());
    EXPECT_TRUE(rig.monitor.repositories().isEmpty());
    EXPECT_FALSE(rig.monitor.isPartial());
    EXPECT_EQ(rig.monitor.checked(), std::nullopt);
}

TEST(GitHubActionsMonitor, DiscoveryIsReusedForTenMinutes)
{
    MonitorRig rig;
    rig.monitor.demand(u"view.A"_s, true);
    // With nothing picked and no earlier list, the reader is asked to discover. The repositories
    // in its answer become the recent list, stamped with the time.
    EXPECT_EQ(rig.reads[0].found, std::nullopt);
    rig.answer(ready({}, {u"o/a"_s, u"o/b"_s}));
    EXPECT_EQ(rig.monitor.recent(), (QStringList{u"o/a"_s, u"o/b"_s}));
    ASSERT_TRUE(rig.monitor.found());
    EXPECT_EQ(rig.monitor.found()->date, rig.clock.now());

    // 180 s and 360 s later the list is handed on; its reading changes neither list.
    QSignalSpy recent(&rig.monitor, &Monitor::recentChanged);
    for (int i = 0; i < 2; ++i) {
        rig.scheduler.advance(180);
        ASSERT_EQ(rig.reads.size(), 1);
        EXPECT_EQ(rig.reads[0].found, (QStringList{u"o/a"_s, u"o/b"_s}));
        rig.answer(ready({}, {u"o/a"_s, u"o/b"_s}));
    }
    EXPECT_EQ(recent.size(), 0);
    // Exactly 600 s old: discovered again.
    rig.clock.advance(240);
    rig.monitor.refreshNow();
    EXPECT_EQ(rig.reads[0].found, std::nullopt);
    rig.answer(ready({}, {u"o/c"_s}));
    EXPECT_EQ(rig.monitor.recent(), QStringList{u"o/c"_s});

    // A discovery that fails leaves no list; a picked list is read without one.
    rig.monitor.setPicked({u"o/p"_s});
    ASSERT_EQ(rig.reads.size(), 1);
    EXPECT_EQ(rig.reads[0].picked, QStringList{u"o/p"_s});
    EXPECT_EQ(rig.reads[0].found, std::nullopt);
    rig.answer(ready({}, {u"o/p"_s}));
    EXPECT_EQ(rig.monitor.recent(), QStringList{u"o/c"_s}) << "a picked read is no discovery";
}

TEST(GitHubActionsMonitor, PickedChangesReadAtOnceOrRightAfterTheReadUnderWay)
{
    MonitorRig rig;
    rig.monitor.demand(u"view.A"_s, true);
    rig.monitor.setPicked({u"o/a"_s});
    EXPECT_EQ(rig.reads.size(), 1) << "a read is under way";
    // The answer belongs to the old list, so the monitor starts one more read from within it.
    // After that read nothing is owed, and the queue stays empty.
    rig.answer(ready({}));
    ASSERT_EQ(rig.reads.size(), 1) << "the change is caught up after it";
    EXPECT_EQ(rig.reads[0].picked, QStringList{u"o/a"_s});
    rig.answer(ready({}));
    EXPECT_TRUE(rig.reads.isEmpty());

    // Setting the same list again is no change and costs no read.
    rig.monitor.setPicked({u"o/a"_s});
    EXPECT_TRUE(rig.reads.isEmpty()) << "an equal list";
    rig.monitor.setPicked({u"o/b"_s});
    EXPECT_EQ(rig.reads.size(), 1);
}

TEST(GitHubActionsMonitor, OpeningARunLooksOnce20SecondsAfterTheLast)
{
    MonitorRig rig;
    rig.monitor.demand(u"view.A"_s, true);
    rig.answer(ready({run(1, Status::running)}));
    rig.monitor.open(run(1, Status::running));
    rig.scheduler.advance(10);
    // The second open, at 10 s, restarts the wait of 20 s: nothing is read at 29 s, and one read
    // comes at 30 s for both opens.
    rig.monitor.open(run(2, Status::passed));
    rig.scheduler.advance(19);
    EXPECT_TRUE(rig.reads.isEmpty());
    rig.scheduler.advance(1);
    EXPECT_EQ(rig.reads.size(), 1);
    EXPECT_EQ(rig.launcher.opened, (QList<QUrl>{run(1, Status::running).url, run(2, Status::passed).url}));
    rig.answer(ready({run(1, Status::passed)}));

    rig.monitor.demand(u"view.A"_s, false);
    // The page still opens without a view; just the later look is left out.
    rig.monitor.open(run(1, Status::passed));
    rig.scheduler.advance(60);
    EXPECT_TRUE(rig.reads.isEmpty()) << "no view wants the monitor";
    EXPECT_EQ(rig.launcher.opened.size(), 3);
}

TEST(GitHubActionsMonitor, DemoModeReplacesLiveData)
{
    MonitorRig rig;
    rig.monitor.demand(u"view.A"_s, true);
    // The demo reading and the recent list are given separately, so the list may name repositories
    // that the reading does not.
    rig.monitor.showDemo(ready({run(5, Status::running)}, {u"demo/a"_s}), {u"demo/a"_s, u"demo/b"_s});
    EXPECT_TRUE(rig.monitor.isDemo());
    EXPECT_EQ(rig.monitor.checked(), rig.clock.now());
    EXPECT_EQ(rig.monitor.recent(), (QStringList{u"demo/a"_s, u"demo/b"_s}));

    // The read under way when demo mode began is dropped.
    rig.answer(ready({run(1, Status::passed)}));
    EXPECT_FALSE(rig.monitor.isRefreshing());
    EXPECT_EQ(rig.monitor.runs(), QList<kit::GitHubWorkflowRun>{run(5, Status::running)});
    // Neither a direct look, an opened run nor ten minutes of polling time may reach the reader
    // now.
    rig.monitor.refreshNow();
    rig.monitor.open(run(5, Status::running));
    rig.scheduler.advance(600);
    EXPECT_TRUE(rig.reads.isEmpty()) << "no read in demo mode";

    // Leaving it empties the data and reads again, as a view is there.
    rig.monitor.showDemo(std::nullopt, {});
    EXPECT_FALSE(rig.monitor.isDemo());
    EXPECT_EQ(rig.monitor.state(), State());
    EXPECT_TRUE(rig.monitor.runs().isEmpty());
    EXPECT_TRUE(rig.monitor.recent().isEmpty());
    EXPECT_EQ(rig.monitor.checked(), std::nullopt);
    EXPECT_EQ(rig.monitor.found(), std::nullopt);
    EXPECT_EQ(rig.reads.size(), 1);

    // Without a view, leaving starts nothing.
    rig.answer(ready({}));
    rig.monitor.demand(u"view.A"_s, false);
    rig.monitor.showDemo(ready({}), {});
    rig.monitor.showDemo(std::nullopt, {});
    EXPECT_TRUE(rig.reads.isEmpty());
}

} // namespace
