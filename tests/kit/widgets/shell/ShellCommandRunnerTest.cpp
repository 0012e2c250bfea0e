/*
 * Runs real zsh processes through the runner while a manual clock and scheduler decide when its
 * time limits and delays fall due. A rig joins the runner to the fakes and keeps the results by
 * command id; tests start a command, wait for its result and compare. Real time passes only while
 * the event loop turns, so a test that needs a timer to fire has to advance the scheduler itself.
 * Several tests read /proc to see what became of the processes.
 */
#include "kit/widgets/shell/ShellCommandRunner.h"

#include "kit/foundation/UuidText.h"
#include "kit/system/PellmarActivity.h"
#include "kit/widgets/shell/ShellCommand.h"
#include "kit/widgets/shell/ShellCommandOutput.h"
#include "platform/fake/FakeActivitySource.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/ManualScheduler.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTest>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

using Outcome = kit::ShellCommandResult::Outcome;
using Event = kit::ActivitySource::Event;

// The id is new on each call, so a test that wants to stop a command or run it again must keep the
// returned object.
kit::ShellCommand saved(const QString &text, double timeLimit = 600, const QString &folder = u"~"_s)
{
    return kit::ShellCommand{.id = QUuid::createUuid(), .command = text, .folder = folder, .timeLimit = timeLimit};
}

// Whether a zsh this process started still runs (one that ended and waits to be reaped does not).
bool zshRunsHere()
{
    const QByteArray parent = QByteArray::number(::getpid());
    const QStringList entries = QDir(u"/proc"_s).entryList(QDir::Dirs);
    return std::any_of(entries.cbegin(), entries.cend(), [&parent](const QString &entry) {
        const QByteArray line = testenv::readFile(u"/proc/"_s + entry + u"/stat"_s);
        // The name stands in parentheses and may itself contain one, so the last closing
        // parenthesis is the one that ends it.
        const qsizetype close = line.lastIndexOf(')');
        if (close < 0 || !line.mid(line.indexOf('(') + 1).startsWith("zsh)"))
            return false;
        // From "812 (zsh) S 640 ..." this leaves "S 640 ...", so value 0 is the state and value 1
        // the parent's id.
        const QList<QByteArray> values = line.mid(close + 2).split(' ');
        return values.value(1) == parent && values.value(0) != "Z";
    });
}

// A runner on the manual scheduler whose results are kept by command id.
struct RunnerRig {
    // The members are initialised in this order, which the later ones rely on: the scheduler takes
    // the clock, the activity takes the source and scheduler, and the runner takes them all.
    platform::FakeClock clock;
    platform::ManualScheduler scheduler{clock};
    platform::FakeActivitySource source;
    kit::PellmarActivity activity{{&source}, scheduler};
    // Seconds read by the runner through a callback. It moves apart from the manual clock, so a
    // test can let suspended time pass without firing a timer.
    double boot = 1000;
    kit::ShellCommandRunner runner{scheduler, clock, activity, [this] { return boot; }};
    std::map<QUuid, kit::ShellCommandResult> results;
    // Counted apart from the map, where a second report for the same id would replace the first
    // unseen.
    int reports = 0;

    RunnerRig()
    {
        // Keeps the .zshrc of whoever runs the tests from changing the output.
        runner.setReadsStartupFiles(false);
        runner.setOnFinish([this](const QUuid &id, const kit::ShellCommandResult &result) {
            results.insert_or_assign(id, result);
            ++reports;
        });
    }

    // Waits for the command's result, moving the manual clock on by `step` each turn.
    kit::ShellCommandResult await(const QUuid &id, double step = 0)
    {
        // Waiting also processes events, which is how the runner's work gets done. With a step of
        // 0 the manual clock stands still, and a run that depends on a timer would never end here.
        const bool came = QTest::qWaitFor(
            [&] {
                // The clock stops as soon as the result is in, so nothing later in the test sees
                // more time pass than the run needed.
                if (step > 0 && !results.contains(id))
                    scheduler.advance(step);
                return results.contains(id);
            },
            30000);
        EXPECT_TRUE(came) << "no result";
        // After a timeout the map has no entry and at() would throw, so an empty result is
        // returned and the caller's own checks fail as well.
        return came ? results.at(id) : kit::ShellCommandResult{};
    }

    // Lets queued work from the readers arrive for a moment.
    static void settle() { QTest::qWait(100); }
};

// The text is passed as one argument and is never pasted into a script, so quotes, comments and
// line feeds need no escaping. With startup files, a fixed script sources .zshrc with its input
// and output on /dev/null, then evaluates $1. The extra "zsh" argument fills $0, which makes the
// text $1. As eval parses the text after .zshrc was read, aliases defined there apply.
TEST(ShellCommandRunner, ArgumentsKeepTheTextWhole)
{
    const QString text = u"echo \"$1\"; exit 3 # it's\nls"_s;
    EXPECT_EQ(kit::ShellCommandRunner::arguments(text, false), (QStringList{u"-fc"_s, text}));
    EXPECT_EQ(kit::ShellCommandRunner::arguments(text, true),
              (QStringList{u"-lc"_s,
                           uR"(__pellmar_rc="${ZDOTDIR:-$HOME}/.zshrc"; [[ -r $__pellmar_rc ]] && source $__pellmar_rc >/dev/null 2>&1 </dev/null; unset __pellmar_rc; eval "$1")"_s,
                           u"zsh"_s, text}));
}

struct EndCase {
    const char *name;
    QString text;
    Outcome outcome;
    // Empty when no process ran, as with a failed start.
    std::optional<qint32> exitCode;
    QString output;
    QString lastLine;
};

// Each row runs once in real zsh; together they cover how a run can end by itself.
TEST(ShellCommandRunner, ReportsHowEachRunEnded)
{
    const QString notStarted = u"Couldn\u2019t start /bin/zsh"_s;
    // A signal gives 128 plus its number, so kill -9 is 137. The terminal row loses its 10% to the
    // return and keeps its trailing spaces in the output, though not in the last line. A NUL would
    // end the argument early, and a megabyte is more than Linux accepts in a single argument, so
    // neither of these starts.
    const EndCase rows[] = {
        {"succeeds", u"exit 0"_s, Outcome::succeeded, 0, u""_s, u""_s},
        {"fails", u"exit 3"_s, Outcome::failed, 3, u""_s, u""_s},
        {"killed", u"kill -9 $$"_s, Outcome::failed, 137, u""_s, u""_s},
        {"bothStreams", u"echo one; echo two >&2"_s, Outcome::succeeded, 0, u"one\ntwo\n"_s, u"two"_s},
        {"terminal", u"printf '10%%\\r\\e[32mdone\\e[0m\\nlast   '"_s, Outcome::succeeded, 0, u"done\nlast   "_s, u"last"_s},
        {"invalidUtf8", u"printf 'a\\xffb'"_s, Outcome::succeeded, 0, u"a\uFFFDb"_s, u"a\uFFFDb"_s},
        {"folder", u"pwd"_s, Outcome::succeeded, 0, QDir::homePath() + u'\n', QDir::homePath()},
        {"nulInText", u"echo a\u0000b"_s, Outcome::couldNotStart, std::nullopt, u""_s, notStarted},
        {"megabyteText", u"echo "_s + QString(1024 * 1024, u'x'), Outcome::couldNotStart, std::nullopt, u""_s,
         notStarted},
    };
    // One rig serves all rows. Each command has its own id, so an earlier row's result cannot
    // answer for a later one.
    RunnerRig rig;
    for (const EndCase &row : rows) {
        const kit::ShellCommand command = saved(row.text);
        ASSERT_TRUE(rig.runner.run(command, std::nullopt)) << row.name;
        const kit::ShellCommandResult result = rig.await(command.id);
        EXPECT_EQ(result.outcome, row.outcome) << row.name;
        EXPECT_EQ(result.exitCode, row.exitCode) << row.name;
        EXPECT_EQ(result.output, row.output) << row.name;
        EXPECT_EQ(result.lastLine, row.lastLine) << row.name;
        EXPECT_FALSE(result.outputTrimmed) << row.name;
        // By the time the result arrives the runner has dropped the run, and its live last line
        // with it.
        EXPECT_FALSE(rig.runner.isRunning(command.id)) << row.name;
        EXPECT_FALSE(rig.runner.lastLine(command.id)) << row.name;
    }
    EXPECT_TRUE(rig.runner.running().empty());
}

TEST(ShellCommandRunner, RefusesBlankTextsAndMissingFolders)
{
    RunnerRig rig;
    int changes = 0;
    QObject::connect(&rig.runner, &kit::ShellCommandRunner::runningChanged, [&changes] { ++changes; });
    // A blank text is refused outright: run returns false and nothing is reported or published. A
    // missing folder differs, as run returns true and the failure arrives as a result.
    EXPECT_FALSE(rig.runner.run(saved(u" \n\t"_s), std::nullopt));
    EXPECT_EQ(rig.reports, 0);
    EXPECT_EQ(changes, 0);

    const QString file = testenv::freshFolder() + u"/plain"_s;
    ASSERT_TRUE(testenv::writeFile(file, "x"));
    // The first path exists but is a plain file, and the second lies beneath that file, so neither
    // can be a working folder.
    for (const QString &folder : {file, QString(file + u"/missing"_s)}) {
        const kit::ShellCommand command = saved(u"ls"_s, 600, folder);
        EXPECT_TRUE(rig.runner.run(command, std::nullopt));
        // Looked up without waiting: the report must have come before run returned, as no event
        // loop turned in between.
        ASSERT_TRUE(rig.results.contains(command.id)) << "reported at once";
        const kit::ShellCommandResult &result = rig.results.at(command.id);
        EXPECT_EQ(result.outcome, Outcome::couldNotStart);
        EXPECT_EQ(result.exitCode, std::nullopt);
        EXPECT_EQ(result.output, u""_s);
        EXPECT_FALSE(result.outputTrimmed);
        EXPECT_EQ(result.lastLine, u"No folder at "_s + folder);
    }
    EXPECT_EQ(changes, 2) << "each failed start is published";
}

TEST(ShellCommandRunner, StopsOnceAndRunsAgainOnlyAfterTheEnd)
{
    RunnerRig rig;
    const kit::ShellCommand command = saved(u"echo started; sleep 100"_s);
    ASSERT_TRUE(rig.runner.run(command, std::nullopt));
    EXPECT_TRUE(rig.runner.isRunning(command.id));
    EXPECT_TRUE(rig.runner.isRunning(kit::uuidText(command.id)));
    EXPECT_TRUE(rig.runner.runningForViews().contains(kit::uuidText(command.id)));
    EXPECT_FALSE(rig.runner.run(command, std::nullopt)) << "one run per command";
    // The stop must come after the line was read, or the output checked below could be empty.
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.runner.lastLine(command.id) == u"started"_s; }, 10000));

    // An id that is not running is ignored, and a second stop of the same run changes nothing: one
    // report follows.
    rig.runner.stop(QUuid::createUuid());
    rig.runner.stop(command.id);
    rig.runner.stop(command.id);
    const kit::ShellCommandResult result = rig.await(command.id);
    EXPECT_EQ(result.outcome, Outcome::stopped);
    EXPECT_EQ(result.exitCode, 128 + SIGTERM);
    EXPECT_EQ(result.output, u"started\n"_s);
    EXPECT_EQ(rig.reports, 1);

    // The finished run is gone before the owner hears of it, so the owner may start it again.
    kit::ShellCommand twice = command;
    // Only the text changes. The id stays the same, so this counts as the same command to the
    // runner.
    twice.command = u"echo again"_s;
    int ends = 0;
    // Replaces the rig's callback. The first end starts the command again from inside the callback
    // and is not stored, so the wait below is answered by the second end.
    rig.runner.setOnFinish([&](const QUuid &id, const kit::ShellCommandResult &finished) {
        if (++ends == 1) {
            EXPECT_FALSE(rig.runner.isRunning(id));
            EXPECT_TRUE(rig.runner.run(twice, std::nullopt));
        } else {
            rig.results.insert_or_assign(id, finished);
        }
    });
    // The stopped run's result has the same id and would satisfy the next wait at once.
    rig.results.clear();
    ASSERT_TRUE(rig.runner.run(twice, std::nullopt));
    EXPECT_EQ(rig.await(command.id).output, u"again\n"_s);
    EXPECT_EQ(ends, 2);
}

TEST(ShellCommandRunner, KillsARunThatIgnoresTheStopTwoSecondsLater)
{
    RunnerRig rig;
    const kit::ShellCommand command = saved(u"trap '' TERM; echo ready; sleep 100"_s);
    ASSERT_TRUE(rig.runner.run(command, std::nullopt));
    // Once the line is there the trap is set. A stop sent earlier could still end zsh by SIGTERM.
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.runner.lastLine(command.id) == u"ready"_s; }, 10000));
    const kit::Date stoppedAt = rig.clock.now();
    rig.runner.stop(command.id);
    // 1.9 seconds is just short of the kill. Settling then gives a process killed too early real
    // time to be noticed.
    rig.scheduler.advance(1.9);
    RunnerRig::settle();
    EXPECT_TRUE(rig.runner.isRunning(command.id)) << "SIGTERM is ignored";
    rig.scheduler.advance(0.1);
    const kit::ShellCommandResult result = rig.await(command.id);
    EXPECT_EQ(result.outcome, Outcome::stopped);
    EXPECT_EQ(result.exitCode, 128 + SIGKILL);
    // The kill falls due at 1.9 + 0.1 = 2 seconds on the manual clock, however long the test
    // really took.
    EXPECT_DOUBLE_EQ(result.ended.secondsSince(stoppedAt), 2);
}

TEST(ShellCommandRunner, TimeLimitOfAtLeastOneSecond)
{
    RunnerRig rig;
    // A limit of 0 counts as one second, neither as no limit nor as an immediate end: the run
    // lives at 0.99 and is ended at 1.
    const kit::ShellCommand command = saved(u"sleep 100"_s, 0);
    ASSERT_TRUE(rig.runner.run(command, std::nullopt));
    rig.scheduler.advance(0.99);
    RunnerRig::settle();
    EXPECT_TRUE(rig.runner.isRunning(command.id));
    rig.scheduler.advance(0.01);
    const kit::ShellCommandResult result = rig.await(command.id);
    EXPECT_EQ(result.outcome, Outcome::timedOut);
    EXPECT_EQ(result.exitCode, 128 + SIGTERM);
    EXPECT_DOUBLE_EQ(result.duration(), 1);
}

// Timers stand still while the machine sleeps; the limit is looked at again when it wakes.
TEST(ShellCommandRunner, TimeLimitCountsSuspendedTime)
{
    RunnerRig rig;
    const kit::ShellCommand command = saved(u"sleep 100"_s, 600);
    ASSERT_TRUE(rig.runner.run(command, std::nullopt));
    // The scheduler is never advanced here, so no timer can end the run. Only the boot time moves,
    // 300 seconds per sleep, and the second wake finds the 600 used up.
    rig.source.send(Event::willSleep);
    rig.boot += 300;
    rig.source.send(Event::didWake);
    RunnerRig::settle();
    EXPECT_TRUE(rig.runner.isRunning(command.id)) << "half the limit";
    rig.source.send(Event::willSleep);
    rig.boot += 300;
    rig.source.send(Event::didWake);
    EXPECT_EQ(rig.await(command.id).outcome, Outcome::timedOut);
}

// A stop ends the whole group zsh leads, also what the command put in the background.
TEST(ShellCommandRunner, StopEndsWhatTheCommandStarted)
{
    RunnerRig rig;
    // The shell prints the id of its background process, which is how the test finds the group to
    // watch.
    const kit::ShellCommand command = saved(u"sleep 100 & echo $!; sleep 100"_s);
    ASSERT_TRUE(rig.runner.run(command, std::nullopt));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !rig.runner.lastLine(command.id).value_or(QString()).isEmpty(); }, 10000));
    const QString background = *rig.runner.lastLine(command.id);
    // Read before the stop, because the entry goes away with the process.
    const QByteArray stat = testenv::readFile(u"/proc/"_s + background + u"/stat"_s);
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    ASSERT_GT(fields.size(), 3);
    // The fields after the name are state, parent and group, so index 2 is the process group.
    const QByteArray group = fields[2];
    rig.runner.stop(command.id);
    EXPECT_EQ(rig.await(command.id).outcome, Outcome::stopped);
    const auto groupMembers = [&group] {
        int members = 0;
        for (const QString &entry : QDir(u"/proc"_s).entryList(QDir::Dirs)) {
            const QByteArray line = testenv::readFile(u"/proc/"_s + entry + u"/stat"_s);
            const qsizetype close = line.lastIndexOf(')');
            const QList<QByteArray> values = close > 0 ? line.mid(close + 2).split(' ') : QList<QByteArray>();
            // An ended process waiting for whoever adopted it to reap it runs no more.
            if (values.value(2) == group && values.value(0) != "Z")
                ++members;
        }
        return members;
    };
    // Checked repeatedly, since the result can arrive before the last member of the group is gone.
    EXPECT_TRUE(QTest::qWaitFor([&] { return groupMembers() == 0; }, 10000)) << "a process of the group remains";
}

// A background process that keeps the output open holds the run half a second at most, and is
// left to run on.
TEST(ShellCommandRunner, StopsWaitingForTheOutputHalfASecondAfterZshEnded)
{
    RunnerRig rig;
    // The background sleep inherits the output pipe, so its end does not come when zsh exits.
    const kit::ShellCommand command = saved(u"sleep 100 & echo $!"_s);
    ASSERT_TRUE(rig.runner.run(command, std::nullopt));
    // The manual clock stands still until zsh has ended, however long a busy machine takes to
    // run it, so the run's length counts only the wait after the end.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !rig.runner.lastLine(command.id).value_or(QString()).isEmpty() && !zshRunsHere(); }, 10000));
    // Steps of 0.05 need about ten turns to cover the half second. The upper bound of 1.5 leaves
    // room for turns that pass before the end of zsh is noticed.
    const kit::ShellCommandResult result = rig.await(command.id, 0.05);
    EXPECT_EQ(result.outcome, Outcome::succeeded);
    EXPECT_GE(result.duration(), 0.5);
    EXPECT_LT(result.duration(), 1.5);
    const pid_t background = result.lastLine.toInt();
    // Guards the kill calls below: an id of 0 would address the test's own process group.
    ASSERT_GT(background, 0);
    // Signal 0 sends nothing and only asks whether the process exists.
    EXPECT_EQ(::kill(background, 0), 0) << "the background process runs on";
    ::kill(background, SIGKILL);
}

TEST(ShellCommandRunner, KeepsTheEndOfLargeOutput)
{
    struct Size {
        qsizetype written;
        bool trimmed;
    };
    RunnerRig rig;
    // The first two sizes lie on either side of the limit: 262,144 bytes are kept whole and one
    // more counts as trimmed. The output has no line feed, so no line start is sought and the tail
    // fills the limit exactly.
    for (const Size size : {Size{262'144, false}, Size{262'145, true}, Size{600'000, true}, Size{100'000'000, true}}) {
        // The three letters of END complete the requested size, so 262,144 is 262,141 times x and
        // then END.
        const kit::ShellCommand command =
            saved(u"head -c %1 /dev/zero | tr '\\0' x; printf END"_s.arg(size.written - 3));
        ASSERT_TRUE(rig.runner.run(command, std::nullopt));
        const kit::ShellCommandResult result = rig.await(command.id);
        EXPECT_EQ(result.outcome, Outcome::succeeded) << size.written;
        EXPECT_EQ(result.outputTrimmed, size.trimmed) << size.written;
        EXPECT_EQ(result.output.size(), std::min(size.written, kit::ShellCommandOutput::byteLimit)) << size.written;
        EXPECT_TRUE(result.output.endsWith(u"xxEND"_s)) << size.written;
        EXPECT_EQ(result.lastLine.size(), 160);
    }
}

TEST(ShellCommandRunner, ReadsTheStartupFilesQuietlyWhenAsked)
{
    const QString zdotdir = testenv::freshFolder(u"zdotdir"_s);
    // The file prints on both streams and defines a function. Seeing only hello proves that it was
    // read and that its own output was dropped.
    ASSERT_TRUE(testenv::writeFile(zdotdir + u"/.zshrc"_s, "echo noisy; echo loud >&2; greet() { echo hello }\n"));
    const kit::ShellCommandRunner::Environment environment{
        {u"ZDOTDIR"_s, zdotdir}, {u"HOME"_s, QDir::homePath()}, {u"PATH"_s, qEnvironmentVariable("PATH")}};
    RunnerRig rig;
    rig.runner.setReadsStartupFiles(true);
    const kit::ShellCommand command = saved(u"greet"_s);
    ASSERT_TRUE(rig.runner.run(command, environment));
    kit::ShellCommandResult result = rig.await(command.id);
    EXPECT_EQ(result.outcome, Outcome::succeeded);
    EXPECT_EQ(result.output, u"hello\n"_s);

    rig.runner.setReadsStartupFiles(false);
    // The same command runs twice, so its first result has to go or the next wait would return it.
    rig.results.clear();
    ASSERT_TRUE(rig.runner.run(command, environment));
    result = rig.await(command.id);
    EXPECT_EQ(result.outcome, Outcome::failed);
    // Without the startup file the function is unknown, and 127 is the shell's code for a command
    // not found.
    EXPECT_EQ(result.exitCode, 127);
}

TEST(ShellCommandRunner, LeavesNoZombieAndNoDescriptor)
{
    // Taken before the rig exists, so whatever the rig itself opens must be closed again too.
    const QSet<int> before = testenv::openDescriptors();
    {
        RunnerRig rig;
        // The last text leaves a background process holding the output after zsh has ended, which
        // covers the path where the runner stops waiting for it.
        for (const QString &text : {u"echo a"_s, u"exit 4"_s, u"sleep 0.1 & echo b"_s}) {
            const kit::ShellCommand command = saved(text);
            ASSERT_TRUE(rig.runner.run(command, std::nullopt));
            // The step moves the manual clock, which the wait for held output depends on.
            rig.await(command.id, 0.05);
        }
        // A runner that goes while its command runs leaves the reaping to the command's reader.
        ASSERT_TRUE(rig.runner.run(saved(u"sleep 0.2"_s), std::nullopt));
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return testenv::descriptorsOpenedSince(before).isEmpty(); }, 10000));
    // WNOWAIT looks without reaping, so the check cannot tidy up the zombie it is looking for.
    // Failing with ECHILD means no child is left at all; a child still running would make the call
    // return 0.
    siginfo_t info{};
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return ::waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) != 0 && errno == ECHILD; }, 10000))
        << "a child is left to reap";
}

} // namespace
