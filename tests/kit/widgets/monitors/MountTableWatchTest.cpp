/*
 * Checks that a mount made in another process's mount namespace is heard through that process's
 * mountinfo file. A forked child makes the namespace, reports over one pipe and waits on the other
 * until the watch is in place before it mounts. The test needs root and skips itself where the
 * namespace cannot be made.
 */
#include "kit/widgets/monitors/MountTableWatch.h"

#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

TEST(MountTableWatch, HearsAMountInTheNamespaceItWatches)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounting needs root";
    const QByteArray target = QFile::encodeName(testenv::freshFolder(u"mountpoint"_s));
    // go carries the parent's orders to the child, ready the child's answer. Each side closes the
    // ends it does not use; if the child kept its copy of go[1], its last read would never see the
    // pipe close.
    int go[2];
    int ready[2];
    ASSERT_EQ(::pipe(go), 0);
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A mount namespace of its own, so that nothing is mounted for anybody else.
        ::close(go[1]);
        ::close(ready[0]);
        char step = 'r';
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            step = 'n';
        (void)!::write(ready[1], &step, 1);
        if (step == 'n' || ::read(go[0], &step, 1) != 1)
            ::_exit(1);
        ::mount("tmpfs", target.constData(), "tmpfs", 0, "size=1m");
        // Stays until the test lets go, so that its mount table can be read.
        (void)!::read(go[0], &step, 1);
        ::_exit(0);
    }
    ::close(go[0]);
    ::close(ready[1]);
    char step = 0;
    ASSERT_EQ(::read(ready[0], &step, 1), 1);
    if (step != 'r') {
        ::close(go[1]);
        ::waitpid(child, nullptr, 0);
        GTEST_SKIP() << "no mount namespace of its own here";
    }
    {
        // Opened after the child has reported, so that the file already describes the new
        // namespace.
        kit::MountTableWatch watch(u"/proc/%1/mountinfo"_s.arg(child));
        ASSERT_TRUE(watch.isWatching());
        QSignalSpy changed(&watch, &kit::MountTableWatch::changed);
        step = 'm';
        ASSERT_EQ(::write(go[1], &step, 1), 1);
        EXPECT_TRUE(changed.wait(10000));
    }
    ::close(go[1]);
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
    EXPECT_FALSE(kit::MountTableWatch(testenv::home() + u"/missing"_s).isWatching());
}
