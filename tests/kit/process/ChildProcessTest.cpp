#include "kit/process/ChildProcess.h"

#include "tests/support/CaseName.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTest>

#include <array>
#include <chrono>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

using Request = kit::ChildProcess::Request;

Request shell(const QString &script, double timeout = 20)
{
    return Request{.program = u"/bin/sh"_s, .arguments = {u"-c"_s, script}, .timeout = timeout};
}

struct PlainCase {
    const char *name;
    Request request;
    int status;
    bool signalled;
    QByteArray output;
    QByteArray errors;
};

class ChildProcessPlain : public testing::TestWithParam<PlainCase> {};

TEST_P(ChildProcessPlain, ReportsStatusAndBothStreams)
{
    const PlainCase &c = GetParam();
    const std::expected<kit::ChildProcess::Result, kit::ProcessError> result = kit::ChildProcess::run(c.request);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, c.status);
    EXPECT_EQ(result->signalled, c.signalled);
    EXPECT_EQ(result->output, c.output);
    EXPECT_EQ(result->errors, c.errors);
    EXPECT_FALSE(result->timedOut);
    EXPECT_FALSE(result->trimmed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChildProcessPlain,
    testing::Values(
        PlainCase{"errorsOnly", shell(u"printf 'no such thing' >&2; exit 1"_s), 1, false, "", "no such thing"},
        PlainCase{"bothStreams", shell(u"printf out; printf err >&2"_s), 0, false, "out", "err"},
        // The arguments reach the child as they are: nothing is expanded by a shell of ours.
        PlainCase{"argumentsAsTheyAre",
                  Request{.program = u"/usr/bin/printf"_s, .arguments = {u"%s|%s"_s, u"$HOME"_s, u"a b;c"_s}},
                  0, false, "$HOME|a b;c", ""},
        PlainCase{"input", Request{.program = u"/bin/cat"_s, .input = QByteArray("fed in")}, 0, false, "fed in", ""},
        PlainCase{"noInputIsTheNullDevice", Request{.program = u"/bin/cat"_s}, 0, false, "", ""},
        PlainCase{"environmentReplaced",
                  Request{.program = u"/usr/bin/env"_s, .environment = QMap<QString, QString>{{u"ONLY"_s, u"this"_s}}},
                  0, false, "ONLY=this\n", ""},
        PlainCase{"killedBySignal", shell(u"kill -KILL $$"_s), SIGKILL, true, "", ""},
        // Signals the application ignores are at their default again in the child.
        PlainCase{"defaultDispositions", shell(u"kill -TERM $$; exit 3"_s), SIGTERM, true, "", ""}),
    testenv::caseName);

// What could not start says why by the system's error number: a tool that is not there from one
// that may not be run (a file without the right to run it refuses even the superuser), and both
// from a request no system call could take.
TEST(ChildProcess, NothingStartsGivesNoResult)
{
    const QString folder = QDir::tempPath();
    const QString plain = folder + u"/k07-not-executable"_s;
    QFile file(plain);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const struct {
        Request request;
        int code;
    } cases[] = {{Request{.program = u"/no/such/tool"_s}, ENOENT},
                 {Request{.program = plain}, EACCES},
                 {Request{.program = u""_s}, EINVAL},
                 {Request{.program = u"/bin/echo"_s, .arguments = {u"cut\u0000short"_s}}, EINVAL}};
    for (const auto &c : cases) {
        const auto result = kit::ChildProcess::run(c.request);
        ASSERT_FALSE(result) << c.request.program.toStdString();
        EXPECT_EQ(result.error(), (kit::ProcessError{c.request.program, c.code})) << c.request.program.toStdString();
    }
    QFile::remove(plain);
    EXPECT_EQ(kit::describe(kit::ProcessError{u"/no/such/tool"_s, ENOENT}),
              u"Could not start “/no/such/tool”: No such file or directory"_s);
}

struct LimitCase {
    const char *name;
    Request request;
    int status;
    QByteArray output;
    bool timedOut;
};

class ChildProcessLimit : public testing::TestWithParam<LimitCase> {};

// Each case would otherwise run for a minute; the run must end at its limit, its group with it.
TEST_P(ChildProcessLimit, EndsTheGroupAtTheDeadline)
{
    const LimitCase &c = GetParam();
    const auto start = std::chrono::steady_clock::now();
    const std::expected<kit::ChildProcess::Result, kit::ProcessError> result = kit::ChildProcess::run(c.request);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->timedOut, c.timedOut);
    EXPECT_EQ(result->status, c.status);
    EXPECT_EQ(result->output, c.output);
    EXPECT_LT(seconds, 30) << "the run outlived its group";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChildProcessLimit,
    testing::Values(LimitCase{"sleeper", shell(u"echo started; exec sleep 60"_s, 0.5), SIGTERM, "started\n", true},
                    LimitCase{"zeroLimit", shell(u"exec sleep 60"_s, 0), SIGTERM, "", true},
                    // Ignored SIGTERM is inherited by the sleeper too; only SIGKILL ends them.
                    LimitCase{"ignoresTerminate", shell(u"trap '' TERM; sleep 60; echo late"_s, 0.3), SIGKILL, "", true},
                    // The child ended in time, but its child still holds standard output open:
                    // the run ends at the limit, and the child's own end is told as it was.
                    LimitCase{"grandchildHoldsOutput", shell(u"sleep 60 & echo parent done"_s, 0.5), 0,
                              "parent done\n", false}),
    testenv::caseName);

TEST(ChildProcess, KeepsAtMostTheCapOfEachStream)
{
    const std::expected<kit::ChildProcess::Result, kit::ProcessError> result =
        kit::ChildProcess::run(shell(u"head -c 100000000 /dev/zero; head -c 20000000 /dev/zero >&2"_s, 60));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 0) << "the writer was never blocked";
    EXPECT_EQ(result->output.size(), kit::ChildProcess::defaultOutputCap);
    EXPECT_EQ(result->errors.size(), kit::ChildProcess::defaultOutputCap);
    EXPECT_TRUE(result->trimmed);
    EXPECT_FALSE(result->timedOut);
}

TEST(ChildProcess, AChildClosingItsInputCannotSignalUs)
{
    const QByteArray input(8 * 1024 * 1024, 'x');
    for (const QString &program : {u"/bin/true"_s, u"/usr/bin/head"_s}) {
        const std::expected<kit::ChildProcess::Result, kit::ProcessError> result =
            kit::ChildProcess::run(Request{.program = program, .arguments = program.endsWith(u"head"_s)
                                                                                 ? QStringList{u"-c"_s, u"3"_s}
                                                                                 : QStringList{},
                                           .input = input});
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 0);
    }
    sigset_t pending;
    sigemptyset(&pending);
    sigpending(&pending);
    EXPECT_FALSE(sigismember(&pending, SIGPIPE)) << "a SIGPIPE was left pending";
}

TEST(ChildProcess, LeavesNoZombieAndNoDescriptor)
{
    // A descriptor of ours without close-on-exec must not reach the child either.
    const int leaky = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(leaky, 0);
    const QSet<int> before = testenv::openDescriptors();
    for (int i = 0; i < 5; ++i) {
        const auto result = kit::ChildProcess::run(shell(u"ls /proc/$$/fd"_s));
        ASSERT_TRUE(result);
        EXPECT_EQ(result->output, "0\n1\n2\n") << "the child sees only its three streams";
        ASSERT_TRUE(kit::ChildProcess::run(shell(u"exec sleep 60"_s, 0)));
        ASSERT_TRUE(kit::ChildProcess::run(Request{.program = u"/bin/cat"_s, .input = QByteArray("x")}));
    }
    EXPECT_EQ(testenv::descriptorsOpenedSince(before), QSet<int>());
    ::close(leaky);
    int status = 0;
    EXPECT_EQ(::waitpid(-1, &status, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

using Conversation = kit::ChildProcess::Conversation;

// A conversation reads what the child answers to each line as it comes, in the folder given,
// and sees only the child's standard output.
TEST(ChildProcess, TalksWithAChildLineByLine)
{
    const QString folder = QDir::tempPath();
    const std::unique_ptr<Conversation> child = Conversation::start(
        {.program = u"/bin/sh"_s,
         .arguments = {u"-c"_s, u"pwd; echo hidden >&2; while read line; do echo \"got $line\"; done"_s},
         .workingDirectory = folder,
         .timeout = 20});
    ASSERT_TRUE(child);
    QByteArray heard;
    while (!heard.endsWith('\n'))
        heard += child->read();
    EXPECT_EQ(heard, QDir(folder).canonicalPath().toUtf8() + '\n');
    for (const char *line : {"one", "two"}) {
        ASSERT_TRUE(child->write(QByteArray(QByteArray(line) + '\n')));
        heard.clear();
        while (!heard.endsWith('\n'))
            heard += child->read();
        EXPECT_EQ(heard, QByteArray("got " + QByteArray(line) + '\n'));
    }
    EXPECT_FALSE(Conversation::start({.program = u"/nonexistent/tool"_s}));
}

// At the deadline the whole group is ended and reaped, reads give nothing, writes fail, and
// no descriptor is left behind, also for a child that stopped reading its input.
TEST(ChildProcess, EndsAConversationAtItsDeadline)
{
    const QSet<int> before = testenv::openDescriptors();
    {
        const std::unique_ptr<Conversation> child =
            Conversation::start({.program = u"/bin/sh"_s, .arguments = {u"-c"_s, u"exec 0<&-; sleep 60 & wait"_s}, .timeout = 0.5});
        ASSERT_TRUE(child);
        EXPECT_TRUE(child->read().isEmpty());
        EXPECT_TRUE(child->timedOut());
        EXPECT_FALSE(child->write("late\n"));
        // The group's last member may still wait for the system to reap it.
        for (int tries = 0; tries < 500 && ::kill(-child->processId(), 0) == 0; ++tries)
            ::usleep(10'000);
        EXPECT_NE(::kill(-child->processId(), 0), 0);
    }
    EXPECT_EQ(testenv::descriptorsOpenedSince(before), QSet<int>());
    int status = 0;
    EXPECT_EQ(::waitpid(-1, &status, WNOHANG), -1);
}

// A spawned child is the caller's: both of its streams come through one pipe, it runs in the
// folder given as the leader of a group of its own, and the caller reaps it.
TEST(ChildProcess, SpawnsIntoOnePipeInTheFolderGiven)
{
    const QString folder = QDir::tempPath();
    std::expected<kit::ChildProcess::Spawned, kit::ProcessError> child = kit::ChildProcess::spawn(
        {.program = u"/bin/sh"_s, .arguments = {u"-c"_s, u"pwd; echo err >&2; sleep 0.2"_s}, .workingDirectory = folder});
    ASSERT_TRUE(child);
    EXPECT_EQ(::getpgid(child->pid), child->pid);
    QByteArray heard;
    std::array<char, 256> buffer{};
    for (ssize_t count = 0; (count = ::read(child->output.get(), buffer.data(), buffer.size())) != 0;) {
        if (count > 0)
            heard.append(buffer.data(), count);
        else if (errno != EINTR)
            break;
    }
    EXPECT_EQ(heard, QDir(folder).canonicalPath().toUtf8() + "\nerr\n");
    int status = -1;
    ASSERT_EQ(::waitpid(child->pid, &status, 0), child->pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    const auto noFolder = kit::ChildProcess::spawn({.program = u"/bin/sh"_s, .workingDirectory = folder + u"/no/such/folder"_s});
    ASSERT_FALSE(noFolder);
    EXPECT_EQ(noFolder.error().code, ENOENT);
    const auto noTool = kit::ChildProcess::spawn({.program = u"/no/such/tool"_s});
    ASSERT_FALSE(noTool);
    EXPECT_EQ(noTool.error().code, ENOENT);
}

TEST(ChildProcess, StartsADetachedProgramAndReapsIt)
{
    const QString mark = QDir::tempPath() + u"/k07-detached-mark"_s;
    QFile::remove(mark);
    ASSERT_TRUE(kit::ChildProcess::startDetached(u"/bin/sh"_s, {u"-c"_s, u"ps -o sid= -p $$ > \"$0\"; echo $$ >> \"$0\""_s, mark}));
    const auto noTerminal = kit::ChildProcess::startDetached(u"/no/such/terminal"_s, {});
    ASSERT_FALSE(noTerminal);
    EXPECT_EQ(noTerminal.error(), (kit::ProcessError{u"/no/such/terminal"_s, ENOENT}));
    QByteArray written;
    for (int tries = 0; tries < 500 && written.count('\n') < 2; ++tries) {
        ::usleep(10'000);
        QFile file(mark);
        written = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    const QList<QByteArray> lines = written.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].trimmed(), lines[1].trimmed()) << "it leads a session of its own";
    const pid_t pid = lines[1].trimmed().toInt();
    // Its own thread reaps it, so nothing is left for anybody else to wait for.
    for (int tries = 0; tries < 500 && ::kill(pid, 0) == 0; ++tries)
        ::usleep(10'000);
    EXPECT_NE(::kill(pid, 0), 0);
    QFile::remove(mark);
}

TEST(ChildProcess, StartsADetachedProgramWithItsOwnEnvironmentAndFolder)
{
    const QString folder = testenv::freshFolder(u"detached"_s);
    const QString mark = folder + u"/mark"_s;
    ASSERT_TRUE(kit::ChildProcess::startDetached(
        {.program = u"/bin/sh"_s,
         .arguments = {u"-c"_s, u"{ pwd; echo \"$ONLY|$HOME\"; } > \"$0.part\"; /bin/mv \"$0.part\" \"$0\""_s, mark},
         .environment = QMap<QString, QString>{{u"ONLY"_s, u"this"_s}},
         .workingDirectory = folder}));
    ASSERT_TRUE(QTest::qWaitFor([&mark] { return QFile::exists(mark); }, 10000));
    QFile file(mark);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QDir(folder).canonicalPath().toUtf8() + "\nthis|\n");
}

} // namespace
