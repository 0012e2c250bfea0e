/*
 * Checks how a saved command becomes a zsh launcher script, and when that script is written to a
 * file, handed to a terminal program and removed again. The script text is compared exactly and
 * once run through a real zsh. Opening goes to a small shell script that stands in for the
 * terminal and records its arguments. Time comes from a fake clock and a hand-driven scheduler, so
 * launchers expire only when a test advances it. The launcher folder follows XDG_RUNTIME_DIR or
 * TMPDIR, so each test that opens one points those variables at a fresh folder first.
 */
#include "kit/widgets/shell/ShellCommandTerminal.h"

#include "kit/process/ChildProcess.h"
#include "kit/widgets/shell/ShellCommand.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/ManualScheduler.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Points an environment variable elsewhere (or nowhere) for the life of a test.
class EnvironmentOverride {
public:
    // The old value is read in the initializer list, before the body changes the variable. m_had
    // tells an unset variable from an empty one, since qgetenv returns an empty array for both.
    EnvironmentOverride(const char *name, const std::optional<QString> &value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_previous(qgetenv(name))
    {
        if (value)
            qputenv(name, QFile::encodeName(*value));
        else
            qunsetenv(name);
    }
    // Runs on scope exit, so the variable is put back even when a failed ASSERT returns from the
    // test early.
    ~EnvironmentOverride()
    {
        if (m_had)
            qputenv(m_name, m_previous);
        else
            qunsetenv(m_name);
    }
    // A copy would restore the variable a second time, possibly in the middle of another test.
    EnvironmentOverride(const EnvironmentOverride &) = delete;
    EnvironmentOverride &operator=(const EnvironmentOverride &) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object; a string literal does.
    const char *m_name;
    bool m_had;
    QByteArray m_previous;
};

// Takes name, folder and text in that order, while the struct holds the command text before the
// folder; the designated initializers keep the two strings from being swapped.
kit::ShellCommand command(const QString &name, const QString &folder, const QString &text)
{
    return kit::ShellCommand{.id = QUuid::createUuid(), .name = name, .command = text, .folder = folder};
}

TEST(ShellCommandTerminal, WritesTheScriptAsIsWithTheFolderQuoted)
{
    const QString home = QDir::homePath();
    const QString quotedHome = kit::ShellCommandTerminal::quoted(home);
    // "~" and an empty folder both lead to the home folder, and a blank name becomes "Untitled".
    // The line break in "two\nlines" turns into a space, because the rest would otherwise leave
    // the comment and run as shell code. The command text is not quoted, so $HOME is left for zsh
    // to expand, and its own final line break stays in front of the one the script adds.
    const std::pair<kit::ShellCommand, QString> rows[] = {
        {command(u"Build"_s, u"~"_s, u"make"_s),
         u"#!/bin/zsh -il\n# Build, from Pellmar Widgets\ncd -- "_s + quotedHome + u" || exit 1\nmake\n"_s},
        {command(u"  "_s, u""_s, u"ls"_s),
         u"#!/bin/zsh -il\n# Untitled, from Pellmar Widgets\ncd -- "_s + quotedHome + u" || exit 1\nls\n"_s},
        {command(u"two\nlines"_s, u"/srv/it's here"_s, u"echo $HOME\nmake\n"_s),
         u"#!/bin/zsh -il\n# two lines, from Pellmar Widgets\ncd -- '/srv/it'\\''s here' || exit 1\necho $HOME\nmake\n\n"_s},
    };
    for (const auto &[saved, script] : rows)
        EXPECT_EQ(kit::ShellCommandTerminal::script(saved), script);
    // Nothing can be escaped inside single quotes in a shell, so a quote closes the string, is
    // written as \' and opens it again. A line break needs no such step and stays as it is.
    EXPECT_EQ(kit::ShellCommandTerminal::quoted(u"a'b\nc"_s), u"'a'\\''b\nc'"_s);
}

TEST(ShellCommandTerminal, ZshEntersAFolderWithAQuote)
{
    const QString folder = testenv::freshFolder() + u"/it's here"_s;
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = testenv::freshFolder() + u"/launcher"_s;
    ASSERT_TRUE(testenv::writeFile(path, kit::ShellCommandTerminal::script(command(u"x"_s, folder, u"pwd"_s)).toUtf8()));
    // Passing the path as an argument makes the #! line a plain comment, so its -il has no effect,
    // and -f keeps the user's startup files from adding output to what pwd prints.
    const auto ran = kit::ChildProcess::run({.program = u"/bin/zsh"_s, .arguments = {u"-f"_s, path}});
    ASSERT_TRUE(ran);
    EXPECT_EQ(ran->status, 0) << ran->errors.toStdString();
    EXPECT_EQ(ran->output, QFile::encodeName(folder) + '\n');
}

// A terminal that notes its arguments next to itself and ends.
QString fakeTerminal(const QString &folder)
{
    const QString path = folder + u"/terminal"_s;
    // $0 is the script's own path, so the arguments land in "terminal.args" beside it, one to a
    // line. Appending with >> lets two launches gather in one file.
    testenv::writeFile(path, "#!/bin/sh\nprintf '%s\\n' \"$@\" >> \"$0.args\"\n");
    // A newly written file has no execute permission, and without it the script could not be
    // started as a program.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

TEST(ShellCommandTerminal, OpensEachLaunchInAFileOfItsOwnForTwoMinutes)
{
    const QString runtime = testenv::freshFolder(u"runtime"_s);
    const EnvironmentOverride pinned("XDG_RUNTIME_DIR", runtime);
    const QString tools = testenv::freshFolder(u"tools"_s);
    platform::FakeClock clock;
    platform::ManualScheduler scheduler(clock);
    kit::ShellCommandTerminal terminal(scheduler, clock, fakeTerminal(tools));
    const QString folder = runtime + u"/Pellmar Commands"_s;
    ASSERT_EQ(kit::ShellCommandTerminal::folder(), folder);

    const kit::ShellCommand build = command(u"Build"_s, u"~"_s, u"make"_s);
    ASSERT_TRUE(terminal.open(build));
    // The launches happen at 0 s and 60 s, so with a life of 120 s their files are due to go at
    // 120 s and 180 s.
    scheduler.advance(60);
    ASSERT_TRUE(terminal.open(build));
    // The same command, id included, was opened twice, so a file name drawn from the command alone
    // would leave one file here.
    const QStringList files = QDir(folder).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 2);
    EXPECT_EQ(testenv::fileMode(folder), 0700);
    for (const QString &name : files) {
        EXPECT_TRUE(name.endsWith(u".command"_s));
        EXPECT_EQ(testenv::fileMode(folder + u'/' + name), 0700);
        EXPECT_EQ(testenv::readFile(folder + u'/' + name), kit::ShellCommandTerminal::script(build).toUtf8());
    }
    const QString argsFile = tools + u"/terminal.args"_s;
    ASSERT_TRUE(QTest::qWaitFor([&] { return testenv::readFile(argsFile).count("-e\n") == 2; }, 10000));
    const QByteArray args = testenv::readFile(argsFile);
    // The two processes may write in either order, so each path is looked for on its own, directly
    // after an "-e" line.
    for (const QString &name : files)
        EXPECT_TRUE(args.contains(QByteArray("-e\n" + QFile::encodeName(folder + u'/' + name) + '\n'))) << args.toStdString();

    scheduler.advance(60);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 1) << "the first file went 120 s after its launch";
    // Now at 180 s, which is 120 s after the second launch.
    scheduler.advance(60);
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());

    kit::ShellCommandTerminal::removeFolder();
    EXPECT_FALSE(QFileInfo::exists(folder));
}

TEST(ShellCommandTerminal, WritesNothingWithoutATerminal)
{
    const QString runtime = testenv::freshFolder(u"runtime"_s);
    const EnvironmentOverride pinned("XDG_RUNTIME_DIR", runtime);
    platform::FakeClock clock;
    platform::ManualScheduler scheduler(clock);
    // A path that does not exist, an empty one, and a folder, which exists and can be entered but
    // is no program.
    for (const QString &missing : {u"/no/such/terminal"_s, u""_s, runtime}) {
        kit::ShellCommandTerminal terminal(scheduler, clock, missing);
        EXPECT_FALSE(terminal.open(command(u"x"_s, u"~"_s, u"ls"_s)));
    }
    // The check for a terminal comes before anything is written, so a refused launch does not even
    // create the folder.
    EXPECT_FALSE(QFileInfo::exists(kit::ShellCommandTerminal::folder()));
}

// Without a runtime folder the launchers go to the shared temporary folder, where another user
// may have made the folder first: a link or a folder others can enter is refused.
TEST(ShellCommandTerminal, RefusesAFolderNotSafelyOurs)
{
    const QString temporary = testenv::freshFolder(u"tmp"_s);
    const EnvironmentOverride noRuntime("XDG_RUNTIME_DIR", std::nullopt);
    const EnvironmentOverride tmp("TMPDIR", temporary);
    const QString folder = temporary + u"/Pellmar Commands"_s;
    ASSERT_EQ(kit::ShellCommandTerminal::folder(), folder);
    const QString tools = testenv::freshFolder(u"tools"_s);
    platform::FakeClock clock;
    platform::ManualScheduler scheduler(clock);
    kit::ShellCommandTerminal terminal(scheduler, clock, fakeTerminal(tools));

    const QString elsewhere = testenv::freshFolder(u"elsewhere"_s);
    // The launcher folder's name now leads to another folder, where a careless write would end up.
    ASSERT_TRUE(QFile::link(elsewhere, folder));
    EXPECT_FALSE(terminal.open(command(u"x"_s, u"~"_s, u"ls"_s)));
    EXPECT_TRUE(QDir(elsewhere).isEmpty());
    kit::ShellCommandTerminal::removeFolder();
    EXPECT_TRUE(QFileInfo(folder).isSymLink()) << "a planted link is left alone";
    // Removes the link and not its target, which frees the name for the real folder made next.
    ASSERT_TRUE(QFile::remove(folder));

    ASSERT_TRUE(QDir().mkdir(folder));
    // Gives mode 0705: the owner has full access, but others may list and enter. The folder is
    // refused for that alone, not repaired.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther |
                                      QFile::ExeOther);
    EXPECT_FALSE(terminal.open(command(u"x"_s, u"~"_s, u"ls"_s)));
    EXPECT_TRUE(QDir(folder).isEmpty());
    ASSERT_TRUE(QDir(folder).removeRecursively());

    // The name is free again, so the same launcher object that refused twice now succeeds; a
    // refusal leaves no lasting state behind.
    EXPECT_TRUE(terminal.open(command(u"x"_s, u"~"_s, u"ls"_s))) << "a folder it makes itself is private";
    EXPECT_EQ(testenv::fileMode(folder), 0700);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 1);
    kit::ShellCommandTerminal::removeFolder();
    EXPECT_FALSE(QFileInfo::exists(folder));
}

} // namespace
