/*
 * Tests a monitor that reads the state of repository folders on a worker thread for the views that
 * want them. A scripted backend replaces git, counts the reads and can hold them at a gate, which
 * lets a test act while a read is pending. Views register folders under a key, answers arrive
 * through the event loop, and settled() waits until nothing is being read. The tests cover merging
 * of requests, a git that appears later and the switch to demonstration data and back.
 */
#include "kit/widgets/repositories/RepositoriesMonitor.h"
#include "kit/system/PellmarActivity.h"
#include "platform/fake/FakeActivitySource.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/ManualScheduler.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include <chrono>
#include <mutex>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

using Kind = kit::RepositoryProblem::Kind;

// A git that answers from the worker: present or not, counting each folder's reads; a gate
// holds the reads back until the test opens it.
struct ScriptedGit {
    // Guards the fields below, since the test thread changes them while the worker runs the
    // backend.
    std::mutex lock;
    bool installed = true;
    bool open = true;
    QStringList reads;
    int lookups = 0;

    kit::RepositoriesMonitor::Backend backend()
    {
        // The callbacks capture this object's address, so it must stay in place and outlive the
        // monitor that holds them.
        return {
            .gitPath =
                [this]() -> std::optional<QString> {
                    const std::lock_guard guard(lock);
                    ++lookups;
                    return installed ? std::optional(u"/usr/bin/git"_s) : std::nullopt;
                },
            .read =
                [this](const QString &folder, const QString &, const std::optional<QString> &) {
                    // The lock is released before each sleep. Otherwise setOpen() would have to
                    // compete with a worker that holds it nearly all the time.
                    for (;;) {
                        {
                            const std::lock_guard guard(lock);
                            if (open)
                                break;
                        }
                        std::this_thread::sleep_for(std::chrono::milliseconds(10));
                    }
                    const std::lock_guard guard(lock);
                    // Counted only after the gate, so a held read does not show in count() until
                    // it is let through.
                    reads.append(folder);
                    // The answer is the same each time for a folder, which is why a repeated look
                    // has no change to publish.
                    return kit::RepositoryState{.status = kit::RepositoryStatus{.branch = u"main"_s}, .read = true,
                                                .gitFolder = folder + u"/.git"_s};
                },
            .topFolder = [](const QString &folder, const QString &) -> std::optional<QString> {
                return QString(folder + u"/top"_s);
            },
        };
    }
    int count(const QString &folder)
    {
        const std::lock_guard guard(lock);
        return static_cast<int>(reads.count(folder));
    }
    void setOpen(bool value)
    {
        const std::lock_guard guard(lock);
        open = value;
    }
};

// Members are destroyed in reverse order, so the monitor goes first, while the git, activity and
// clock it was given still exist. Keep it last.
struct MonitorRig {
    platform::FakeClock clock;
    platform::ManualScheduler scheduler{clock};
    platform::FakeActivitySource source;
    kit::PellmarActivity activity{{&source}, scheduler};
    ScriptedGit git;
    kit::RepositoriesMonitor monitor{git.backend(), activity, clock};

    // Runs the event loop while waiting, which the answers need in order to arrive. It returns
    // false after ten seconds, so callers assert on it.
    bool settled() { return QTest::qWaitFor([this] { return monitor.reading().isEmpty(); }, 10000); }
};

TEST(RepositoriesMonitor, ReadsEachWantedFolderOnce)
{
    MonitorRig rig;
    // Three states are kept apart: not yet known, present and absent. Before a first reading the
    // answer is unknown, not false.
    EXPECT_EQ(rig.monitor.hasGit(), std::nullopt);
    rig.monitor.demand(u"view.A"_s, QStringList{u"/a"_s, u"/b"_s});
    rig.monitor.demand(u"view.B"_s, QStringList{u"/b"_s});
    ASSERT_TRUE(rig.settled());
    EXPECT_EQ(rig.git.count(u"/a"_s), 1);
    EXPECT_EQ(rig.git.count(u"/b"_s), 1) << "wanted by two keys, read once";
    EXPECT_EQ(rig.monitor.states().size(), 2);
    EXPECT_EQ(rig.monitor.hasGit(), true);

    // A look reads both once; equal states publish nothing; the git found is reused (the two
    // first reads were queued before it was known, so each looked it up).
    QSignalSpy states(&rig.monitor, &kit::RepositoriesMonitor::statesChanged);
    rig.scheduler.advance(30);
    ASSERT_TRUE(rig.settled());
    EXPECT_EQ(rig.git.count(u"/b"_s), 2);
    EXPECT_EQ(states.size(), 0);
    EXPECT_EQ(rig.git.lookups, 2);

    // A new folder is read at once unless wanted elsewhere; a queued folder is not queued again.
    rig.git.setOpen(false);
    // With the gate shut none of these reads can finish, so both refreshes meet folders that are
    // still pending. That is why /a ends at 1 + 1 + 1 = 3 reads and not at 4.
    rig.monitor.demand(u"view.B"_s, QStringList{u"/b"_s, u"/c"_s, u"/a"_s});
    rig.monitor.refreshNow();
    rig.monitor.refreshNow();
    rig.git.setOpen(true);
    ASSERT_TRUE(rig.settled());
    EXPECT_EQ(rig.git.count(u"/c"_s), 1);
    EXPECT_EQ(rig.git.count(u"/a"_s), 3) << "once at first, once a look, once refreshed";
    EXPECT_EQ(rig.git.count(u"/b"_s), 3);

    // The outer optional tells whether the callback has run, the inner one holds its answer, which
    // may itself be empty.
    std::optional<std::optional<QString>> top;
    QObject context;
    rig.monitor.topFolder(u"/a/src"_s, &context, [&top](std::optional<QString> answer) { top = answer; });
    ASSERT_TRUE(QTest::qWaitFor([&top] { return top.has_value(); }, 10000));
    EXPECT_EQ(*top, u"/a/src/top"_s);

    // A missing list withdraws the key altogether. Polling ends once both keys are gone.
    rig.monitor.demand(u"view.A"_s, std::nullopt);
    rig.monitor.demand(u"view.B"_s, std::nullopt);
    EXPECT_FALSE(rig.monitor.isPolling());
    EXPECT_EQ(rig.monitor.states().size(), 3) << "states stay after the last view";
}

TEST(RepositoriesMonitor, NoGitUntilItIsInstalled)
{
    MonitorRig rig;
    rig.git.installed = false;
    EXPECT_FALSE(rig.monitor.property("hasGit").isValid()) << "views read undefined before the first reading";
    rig.monitor.demand(u"view.A"_s, QStringList{u"/a"_s});
    ASSERT_TRUE(rig.settled());
    EXPECT_EQ(rig.monitor.hasGit(), false);
    EXPECT_EQ(rig.monitor.states().value(u"/a"_s).problem, kit::RepositoryProblem::of(Kind::noGit));
    EXPECT_EQ(rig.monitor.property("hasGit"), QVariant(false));
    EXPECT_EQ(rig.monitor.property("states").toMap().value(u"/a"_s).toMap().value(u"problem"_s), u"noGit"_s);
    {
        // The extra scope frees the lock before the refresh. The worker takes the same lock to
        // look up git, so holding it through settled() would stall the read until the wait ran
        // out.
        const std::lock_guard guard(rig.git.lock);
        rig.git.installed = true;
    }
    rig.monitor.refreshNow();
    ASSERT_TRUE(rig.settled());
    // A failed lookup is not remembered: the refresh looks for git again, whereas a found path is
    // reused.
    EXPECT_EQ(rig.monitor.hasGit(), true);
    EXPECT_EQ(rig.monitor.states().value(u"/a"_s).problem, std::nullopt);
    const QVariantMap shown = rig.monitor.property("states").toMap().value(u"/a"_s).toMap();
    EXPECT_EQ(shown.value(u"branch"_s), u"main"_s);
    // A healthy folder has no problem entry at all, so views can test for its presence.
    EXPECT_FALSE(shown.contains(u"problem"_s));
    EXPECT_EQ(rig.monitor.property("hasGit"), QVariant(true));
}

TEST(RepositoriesMonitor, DemoMode)
{
    MonitorRig rig;
    // Shutting the gate before the demand keeps the live read of /a unfinished while the
    // demonstration starts.
    rig.git.setOpen(false);
    rig.monitor.demand(u"view.A"_s, QStringList{u"/a"_s});
    const kit::RepositoryState demo{.status = kit::RepositoryStatus{.branch = u"demo"_s}, .read = true};
    rig.monitor.showDemo(QHash<QString, kit::RepositoryState>{{u"/demo"_s, demo}});
    // The held read now completes, and its answer for /a must not join the demonstration's states.
    rig.git.setOpen(true);
    ASSERT_TRUE(rig.settled());
    EXPECT_EQ(rig.monitor.states().keys(), QStringList{u"/demo"_s}) << "the live read was dropped";
    EXPECT_EQ(rig.monitor.hasGit(), true);

    // Leaving the demonstration forgets its states and its answer about git. The key view.A is
    // still registered, so /a is read anew without another demand.
    rig.monitor.showDemo(std::nullopt);
    EXPECT_EQ(rig.monitor.hasGit(), std::nullopt);
    ASSERT_TRUE(rig.settled());
    EXPECT_EQ(rig.monitor.states().keys(), QStringList{u"/a"_s});
}

} // namespace
