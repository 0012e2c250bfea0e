/*
 * Drives real shell children through their whole life: start, output, input, signals and end.
 * Output and the finished signal arrive through Qt's event loop, so the tests wait with qWaitFor
 * and gather text piece by piece instead of blocking. Several children leave a grandchild behind
 * in their process group, which shows that ending a child, or destroying its object, reaches the
 * whole group.
 */
#include "kit/process/RunningChild.h"

#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <csignal>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

using kit::RunningChild;

// Input is off unless asked for, and a child started that way refuses writes.
RunningChild::Request shell(const QString &script, RunningChild::Input input = RunningChild::Input::none)
{
    return {.program = u"/bin/sh"_s, .arguments = {u"-c"_s, script}, .input = input};
}

// Starts a child that leaves a grandchild in its group and says the grandchild's id.
pid_t startWithGrandchild(RunningChild &child, const QString &more = {})
{
    // $! is the id of the sleep just put in the background, and wait keeps the shell alive as the
    // parent. Whatever is passed in more runs first, so a trap set there is in force before the
    // sleep starts.
    EXPECT_TRUE(child.start(shell(more + u"sleep 600 & echo $!; wait"_s)));
    QByteArray heard;
    // The id may come in pieces, so it counts as complete only once its newline is there.
    EXPECT_TRUE(QTest::qWaitFor([&] { heard += child.readAll(); return heard.endsWith('\n'); }, 10000));
    return static_cast<pid_t>(heard.trimmed().toInt());
}

TEST(RunningChild, HandsOnItsOutputAndThenItsEnd)
{
    struct Case {
        const char *script;
        QByteArray output;
        // An exit code when exited is true, otherwise the number of the signal that ended the
        // child: 4 for exit 4, SIGKILL for the shell that kills itself.
        int status;
        bool exited;
    };
    for (const Case &c : {Case{"printf 'one\\ntwo'; echo err >&2; exit 4", "one\ntwo", 4, true},
                          Case{"printf last; kill -KILL $$", "last", SIGKILL, false}}) {
        RunningChild child;
        // The spy is attached before the start, so even a child that ends at once is counted.
        QSignalSpy ended(&child, &RunningChild::finished);
        QByteArray heard;
        QObject::connect(&child, &RunningChild::readyRead, [&] { heard += child.readAll(); });
        ASSERT_TRUE(child.start(shell(QString::fromUtf8(c.script))));
        EXPECT_TRUE(child.isRunning());
        ASSERT_TRUE(QTest::qWaitFor([&] { return ended.count() == 1; }, 10000)) << c.script;
        // Everything it wrote came before its end; standard error went nowhere.
        EXPECT_EQ(heard, c.output) << c.script;
        EXPECT_EQ(ended.at(0).at(0).toInt(), c.status) << c.script;
        EXPECT_EQ(ended.at(0).at(1).toBool(), c.exited) << c.script;
        EXPECT_FALSE(child.isRunning());
        EXPECT_FALSE(child.write("late"));
    }
}

TEST(RunningChild, WritesReachItsInputAndClosingItEndsIt)
{
    RunningChild child;
    QSignalSpy ended(&child, &RunningChild::finished);
    ASSERT_TRUE(child.start({.program = u"/bin/cat"_s, .input = RunningChild::Input::written}));
    // More than a socket's buffer at once: what it does not take yet waits, the thread does not.
    const QByteArray big(4 * 1024 * 1024, 'x');
    EXPECT_TRUE(child.write("line\n"));
    EXPECT_TRUE(child.write(big));
    // Closing comes right after the large write, with bytes possibly still queued. They must all
    // be delivered before cat sees the end of its input, yet new writes are refused from here on.
    child.closeInput();
    EXPECT_FALSE(child.write("after the close"));
    QByteArray heard;
    ASSERT_TRUE(QTest::qWaitFor([&] { heard += child.readAll(); return ended.count() == 1; }, 20000));
    heard += child.readAll();
    // cat gives back the 5 bytes of the first line and the 4 MiB block, 4194309 bytes in all.
    EXPECT_EQ(heard.size(), 5 + big.size());
    EXPECT_EQ(ended.at(0).at(0).toInt(), 0);

    RunningChild deaf;
    ASSERT_TRUE(deaf.start(shell(u"cat"_s)));
    EXPECT_FALSE(deaf.write("nobody listens")) << "without a written input there is nothing to write to";
}

TEST(RunningChild, AChildThatClosedItsInputCannotSignalUs)
{
    RunningChild child;
    ASSERT_TRUE(child.start(shell(u"exec 0<&-; echo closed; sleep 600"_s, RunningChild::Input::written)));
    QByteArray heard;
    // The word is printed after the shell has closed its input, so from here on nobody holds the
    // reading end.
    ASSERT_TRUE(QTest::qWaitFor([&] { heard += child.readAll(); return heard == "closed\n"; }, 10000));
    bool refused = false;
    // The first writes may still be accepted, as the broken input need not be noticed at once.
    // Surviving the loop matters as well: an unhandled SIGPIPE would end the test process.
    for (int n = 0; n < 100 && !refused; ++n)
        refused = !child.write(QByteArray(1024, 'x'));
    EXPECT_TRUE(refused);
    child.kill();
}

TEST(RunningChild, TerminateAndKillEndItsWholeGroup)
{
    for (const int signal : {SIGTERM, SIGKILL}) {
        RunningChild child;
        QSignalSpy ended(&child, &RunningChild::finished);
        const pid_t grandchild = startWithGrandchild(child);
        // A failed read of the id gives 0, which getpgid would take as the calling process itself.
        ASSERT_GT(grandchild, 0);
        EXPECT_EQ(::getpgid(grandchild), child.processId());
        signal == SIGTERM ? child.terminate() : child.kill();
        ASSERT_TRUE(QTest::qWaitFor([&] { return ended.count() == 1; }, 10000));
        // The grandchild is not a child of this process and cannot be waited for with waitpid, so
        // its end is polled.
        EXPECT_TRUE(QTest::qWaitFor([&] { return testenv::processEnded(grandchild); }, 10000)) << signal;
    }
}

TEST(RunningChild, GoingAwayKillsTheGroupWithoutWaitingForIt)
{
    // Kept outside the block because both ids are needed after the object is gone.
    pid_t pid = 0;
    pid_t grandchild = 0;
    {
        RunningChild child;
        // Deaf to SIGTERM and to the end of its input.
        grandchild = startWithGrandchild(child, u"trap '' TERM; "_s);
        pid = child.processId();
    }
    // Both ignore SIGTERM, which the sleep inherits from the shell, so it takes SIGKILL to end
    // them. The check after this one is stricter: a dead process keeps its /proc entry until it
    // has been reaped.
    EXPECT_TRUE(QTest::qWaitFor([&] { return testenv::processEnded(pid) && testenv::processEnded(grandchild); }, 10000));
    // Reaped by the runner's own thread: no corpse is left for this process to collect.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !QFile::exists(u"/proc/%1"_s.arg(pid)); }, 10000));
}

TEST(RunningChild, NothingStartsTwiceOrFromNowhere)
{
    RunningChild missing;
    EXPECT_FALSE(missing.start({.program = testenv::freshFolder(u"none"_s) + u"/no-such-tool"_s}));
    EXPECT_FALSE(missing.isRunning());

    RunningChild child;
    ASSERT_TRUE(child.start(shell(u"sleep 600"_s)));
    // The second request is valid in itself; it is refused because a child is already running.
    EXPECT_FALSE(child.start(shell(u"true"_s)));
    child.kill();
}

} // namespace
