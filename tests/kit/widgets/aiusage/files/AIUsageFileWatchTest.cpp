#include "kit/widgets/aiusage/files/AIUsageFileWatch.h"

#include "tests/kit/widgets/aiusage/UsageHomeTree.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

using kit::AIUsageFileWatch;

struct FileRig {
    UsageHomeTree tree;
    QString path = tree.path(QStringLiteral(".claude.json"));
    int calls = 0;
    AIUsageFileWatch watch{path, [this] { ++calls; }};

    int settle()
    {
        watch.readPending();
        return std::exchange(calls, 0);
    }
};

// Sets a file's modification time to the nanosecond.
void setTime(const QString &path, qint64 seconds, qint64 nanoseconds)
{
    const timespec times[2] = {{seconds, nanoseconds}, {seconds, nanoseconds}};
    ::utimensat(AT_FDCWD, path.toUtf8().constData(), times, 0);
}

} // namespace

// A file made after the start, touched, written, renamed over and removed is reported once per
// change; a rewrite that leaves inode, size and time as they were is not.
TEST(AIUsageFileWatch, ReportsEachRealChangeOnce)
{
    FileRig rig;
    rig.watch.start();
    rig.watch.start();
    EXPECT_FALSE(rig.watch.isWatchingFile());

    testenv::writeFile(rig.path, "one");
    EXPECT_EQ(rig.settle(), 1);
    EXPECT_TRUE(rig.watch.isWatchingFile());

    setTime(rig.path, 1700000000, 5);
    EXPECT_EQ(rig.settle(), 1);
    testenv::writeFile(rig.path, "two");
    setTime(rig.path, 1700000000, 5);
    EXPECT_EQ(rig.settle(), 0);

    const QString other = rig.tree.write(QStringLiteral("saved.tmp"), "three!");
    ASSERT_EQ(::rename(other.toUtf8().constData(), rig.path.toUtf8().constData()), 0);
    EXPECT_EQ(rig.settle(), 1);
    UsageHomeTree::append(rig.path, "more");
    EXPECT_EQ(rig.settle(), 1);

    QFile::remove(rig.path);
    EXPECT_EQ(rig.settle(), 1);
    EXPECT_FALSE(rig.watch.isWatchingFile());
    rig.tree.write(QStringLiteral("unrelated"), "x");
    EXPECT_EQ(rig.settle(), 0);

    rig.watch.stop();
    testenv::writeFile(rig.path, "four");
    EXPECT_EQ(rig.settle(), 0);
    rig.watch.start();
    EXPECT_EQ(rig.settle(), 0);
    EXPECT_TRUE(rig.watch.isWatchingFile());
}
