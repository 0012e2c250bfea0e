#include "kit/widgets/aiusage/files/AIUsageFolderWatch.h"

#include "platform/fake/ManualScheduler.h"

#include "tests/kit/widgets/aiusage/UsageHomeTree.h"

#include <gtest/gtest.h>

#include <sys/inotify.h>

namespace {

using kit::AIUsageFolderWatch;

struct Call {
    QStringList paths;
    bool mustRescan = false;
};

struct WatchRig {
    UsageHomeTree tree;
    QString root = tree.path(QStringLiteral("store"));
    bool made = QDir().mkpath(root);
    platform::ManualScheduler scheduler;
    QList<Call> calls;

    std::unique_ptr<AIUsageFolderWatch> make(const QStringList &paths, int cap = AIUsageFolderWatch::standardWatchCap)
    {
        return std::make_unique<AIUsageFolderWatch>(
            paths, 3.0, scheduler, [this](const QStringList &changed, bool rescan) { calls.append({changed, rescan}); }, cap);
    }

    // Lets the watch take the kernel's events and the latency pass.
    void settle(AIUsageFolderWatch &watch)
    {
        watch.readPending();
        scheduler.advance(3.0);
    }
};

} // namespace

// Only existing roots are watched; changes gather into one call per latency, each path once,
// and files of a folder made after the start are reported and watched.
TEST(AIUsageFolderWatch, GathersChangesBelowItsRoots)
{
    WatchRig rig;
    EXPECT_FALSE(rig.make({rig.tree.path(QStringLiteral("missing"))})->start());
    testenv::writeFile(rig.root + QStringLiteral("/p/old.jsonl"), "x");
    const std::unique_ptr<AIUsageFolderWatch> watch = rig.make({rig.tree.path(QStringLiteral("missing")), rig.root});
    ASSERT_TRUE(watch->start());
    EXPECT_TRUE(watch->start());
    EXPECT_EQ(watch->watchedFolders(), 2);

    for (int i = 0; i < 5; ++i)
        UsageHomeTree::append(rig.root + QStringLiteral("/p/old.jsonl"), "more\n");
    rig.settle(*watch);
    ASSERT_EQ(rig.calls.size(), 1);
    EXPECT_EQ(rig.calls[0].paths, QStringList{rig.root + QStringLiteral("/p/old.jsonl")});
    EXPECT_FALSE(rig.calls[0].mustRescan);

    testenv::writeFile(rig.root + QStringLiteral("/q/r/new.jsonl"), "x");
    rig.settle(*watch);
    ASSERT_EQ(rig.calls.size(), 2);
    EXPECT_TRUE(rig.calls[1].paths.contains(rig.root + QStringLiteral("/q/r/new.jsonl")));
    UsageHomeTree::append(rig.root + QStringLiteral("/q/r/new.jsonl"), "y");
    rig.settle(*watch);
    ASSERT_EQ(rig.calls.size(), 3);
    EXPECT_EQ(rig.calls[2].paths, QStringList{rig.root + QStringLiteral("/q/r/new.jsonl")});

    watch->stop();
    UsageHomeTree::append(rig.root + QStringLiteral("/p/old.jsonl"), "z");
    rig.settle(*watch);
    EXPECT_EQ(rig.calls.size(), 3);
    EXPECT_EQ(rig.scheduler.waiting(), 0);
}

// An overflowed kernel queue, the watch's own cap on folders and a removed root each say that
// the changes could not be told one by one.
TEST(AIUsageFolderWatch, FlagsWhatItCouldNotFollow)
{
    WatchRig rig;
    const std::unique_ptr<AIUsageFolderWatch> watch = rig.make({rig.root});
    ASSERT_TRUE(watch->start());
    inotify_event overflow{-1, IN_Q_OVERFLOW, 0, 0};
    watch->feed(QByteArrayView(reinterpret_cast<const char *>(&overflow), sizeof overflow));
    rig.scheduler.advance(3.0);
    ASSERT_EQ(rig.calls.size(), 1);
    EXPECT_TRUE(rig.calls[0].mustRescan);

    QDir().mkpath(rig.root + QStringLiteral("/sub"));
    const std::unique_ptr<AIUsageFolderWatch> capped = rig.make({rig.root}, 1);
    ASSERT_TRUE(capped->start());
    rig.scheduler.advance(3.0);
    ASSERT_EQ(rig.calls.size(), 2);
    EXPECT_TRUE(rig.calls[1].mustRescan);

    watch->readPending();
    rig.scheduler.advance(3.0);
    rig.calls.clear();
    ASSERT_TRUE(QDir(rig.root).removeRecursively());
    rig.settle(*watch);
    ASSERT_FALSE(rig.calls.isEmpty());
    EXPECT_TRUE(rig.calls.last().mustRescan);
}
