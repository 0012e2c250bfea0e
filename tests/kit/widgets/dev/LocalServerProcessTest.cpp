#include "kit/widgets/dev/LocalServerProcess.h"

#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

using kit::LocalServerProcess;

TEST(LocalServerProcess, ProjectOfAWorkingFolder)
{
    const QString home = testenv::freshFolder(u"home"_s);
    const auto make = [&](const QString &folder) {
        QDir().mkpath(home + folder);
        return home + folder;
    };
    const auto file = [&](const QString &path, const QByteArray &bytes) { testenv::writeFile(home + path, bytes); };
    file(u"/code/web/package.json"_s, R"({"name": "web-ui", "private": true})");
    make(u"/code/web/src/pages"_s);
    make(u"/code/app/.git"_s);
    make(u"/code/app/lib/a/b/c/d/e/f"_s);
    file(u"/code/empty/package.json"_s, R"({"name": ""})");
    file(u"/code/number/package.json"_s, R"({"name": 7})");
    file(u"/code/broken/package.json"_s, "{not json");
    file(u"/code/rusty/Cargo.toml"_s, "[package]\n");
    make(u"/plain/folder"_s);
    file(u"/Gemfile"_s, "source 'x'\n"); // a marker in the home folder itself never counts

    const QList<std::pair<QString, std::optional<QString>>> cases{
        {home + u"/code/web/src/pages"_s, u"web-ui"_s},
        {home + u"/code/app/lib"_s, u"app"_s},
        {home + u"/code/app/lib/a/b/c/d"_s, u"app"_s}, // the sixth folder up from d is app
        {home + u"/code/app/lib/a/b/c/d/e"_s, u"e"_s}, // seven levels: the walk gave up
        {home + u"/code/empty"_s, u"empty"_s},
        {home + u"/code/number"_s, u"number"_s},
        {home + u"/code/broken"_s, u"broken"_s},
        {home + u"/code/rusty/"_s, u"rusty"_s},
        {home + u"/plain/folder"_s, u"folder"_s},
        {home, std::nullopt},
        {home + u'/', std::nullopt},
        {u"/"_s, std::nullopt},
        {QString(), std::nullopt},
    };
    for (const auto &[folder, project] : cases)
        EXPECT_EQ(LocalServerProcess::projectName(folder, home), project) << folder.toStdString();
}

TEST(LocalServerProcess, LiveLookupsOfARunningProcess)
{
    const QString folder = testenv::freshFolder(u"served"_s);
    ASSERT_TRUE(testenv::writeFile(folder + u"/package.json"_s, R"({"name":"served"})"));
    QProcess child;
    child.setWorkingDirectory(folder);
    // A program that keeps running with an argument beyond ASCII: it follows /dev/null and only
    // complains that no file has that name. (`sleep` would end at once, refusing the argument.)
    const QStringList arguments{u"-f"_s, u"/dev/null"_s, u"héllo wörld"_s};
    child.start(u"/usr/bin/tail"_s, arguments);
    ASSERT_TRUE(child.waitForStarted());
    const auto pid = static_cast<qint32>(child.processId());
    const LocalServerProcess live = LocalServerProcess::live(u"/proc"_s, testenv::home());
    // Started can mean forked but not yet the new program.
    ASSERT_TRUE(QTest::qWaitFor([&] { return live.arguments(pid).size() == 4; }, 10000));

    EXPECT_EQ(live.path(pid), QFile::symLinkTarget(u"/proc/%1/exe"_s.arg(pid)));
    EXPECT_EQ(live.arguments(pid), QStringList{u"/usr/bin/tail"_s} + arguments);
    EXPECT_EQ(live.project(pid), u"served"_s);
    ASSERT_TRUE(live.identity(pid));
    EXPECT_EQ(live.identity(pid)->name, u"tail"_s);
    testenv::endProcess(child);

    // Gone: every lookup gives its empty answer.
    EXPECT_EQ(live.path(pid), std::nullopt);
    EXPECT_TRUE(live.arguments(pid).isEmpty());
    EXPECT_EQ(live.project(pid), std::nullopt);
    EXPECT_EQ(live.identity(pid), std::nullopt);
}

TEST(LocalServerProcess, ArgumentsOfALongCommandLine)
{
    // A /proc of our own with a 1 MB argument and invalid UTF-8.
    const QString proc = testenv::freshFolder(u"proc"_s);
    const QByteArray big(1 << 20, 'a');
    ASSERT_TRUE(testenv::writeFile(proc + u"/5/cmdline"_s, "node\0"_ba + big + "\0\xff\xfe\0"_ba));
    const QStringList arguments = LocalServerProcess::live(proc, testenv::home()).arguments(5);
    ASSERT_EQ(arguments.size(), 3);
    EXPECT_EQ(arguments[1].size(), big.size());
    EXPECT_EQ(arguments[2], u"\uFFFD\uFFFD"_s);
}

} // namespace
