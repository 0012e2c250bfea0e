#include "platform/session/ProcessState.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

TEST(ProcessState, RunningEndedAndZombieProcesses)
{
    EXPECT_TRUE(platform::isProcessRunning(qint32(QCoreApplication::applicationPid())));
    EXPECT_FALSE(platform::isProcessRunning(0));
    EXPECT_FALSE(platform::isProcessRunning(-1));

    QProcess sleeper;
    sleeper.start(u"sleep"_s, {u"30"_s});
    ASSERT_TRUE(sleeper.waitForStarted());
    const auto pid = qint32(sleeper.processId());
    EXPECT_TRUE(platform::isProcessRunning(pid));
    sleeper.kill();
    sleeper.waitForFinished();
    EXPECT_FALSE(platform::isProcessRunning(pid)) << "ended and reaped";

    // A child that has ended but is not reaped yet is a zombie.
    const pid_t zombie = fork();
    if (zombie == 0)
        _exit(0);
    ASSERT_GT(zombie, 0);
    siginfo_t info{};
    ASSERT_EQ(waitid(P_PID, id_t(zombie), &info, WEXITED | WNOWAIT), 0); // ended, left unreaped
    EXPECT_FALSE(platform::isProcessRunning(qint32(zombie)));
    waitpid(zombie, nullptr, 0);
}
