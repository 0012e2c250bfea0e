/*
 * Checks how an application is found by id or by content type and started from its desktop entry
 * without a shell. A table covers the splitting of Exec lines into arguments. One test then writes
 * an entry and an association list, looks both up and really starts the program, while a
 * FakeWorkspace records the address that openUrl hands on. The last test covers where program
 * names are resolved.
 */
#include "platform/desktop/DesktopAppLauncher.h"
#include "platform/fake/FakeWorkspace.h"

#include "tests/support/CaseName.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

struct ExecCase {
    // Doubles as the test's name suffix through testenv::caseName.
    const char *name;
    QString exec;
    // Empty when the line cannot be split at all, which differs from a list holding an empty
    // argument.
    std::optional<QStringList> arguments;
};

class DesktopAppLauncherExec : public testing::TestWithParam<ExecCase> {};

TEST_P(DesktopAppLauncherExec, SplitsWithoutAShell)
{
    EXPECT_EQ(platform::DesktopAppLauncher::splitExec(GetParam().exec), GetParam().arguments);
}

// A field code standing alone, such as %U or %i, drops its whole argument, while --file=%f only
// loses the code and stays as --file=. A doubled %% turns into one, so x%%y gives x%y. Backslash
// escapes are undone inside the quotes.
INSTANTIATE_TEST_SUITE_P(
    Cases, DesktopAppLauncherExec,
    testing::Values(ExecCase{"plain", u"docker-desktop --flag %U"_s, QStringList{u"docker-desktop"_s, u"--flag"_s}},
                    ExecCase{"quoted", uR"("/opt/My App/run" "a \"b\" \$c \\ d" x%%y)"_s,
                             QStringList{u"/opt/My App/run"_s, uR"(a "b" $c \ d)"_s, u"x%y"_s}},
                    ExecCase{"shellCharactersStayText", u"prog ; rm -rf ~ | `id` $(id) &"_s,
                             QStringList{u"prog"_s, u";"_s, u"rm"_s, u"-rf"_s, u"~"_s, u"|"_s, u"`id`"_s, u"$(id)"_s,
                                         u"&"_s}},
                    ExecCase{"fieldCodeInsideAnArgument", u"prog --file=%f --icon %i"_s,
                             QStringList{u"prog"_s, u"--file="_s, u"--icon"_s}},
                    ExecCase{"emptyQuotedKept", u"prog \"\"  \t end"_s, QStringList{u"prog"_s, u""_s, u"end"_s}},
                    ExecCase{"brokenQuoting", u"prog \"open"_s, std::nullopt}),
    testenv::caseName);

TEST(DesktopAppLauncher, FindsAndStartsAnEntryDetached)
{
    const QString folder = testenv::freshFolder(u"launch"_s);
    platform::DefaultBrowser::Places places;
    places.dataHome = folder + u"/data"_s;
    places.configHome = folder + u"/config"_s;
    // The space in the marker's name makes the start work only if the quoted argument stays in one
    // piece.
    const QString marker = folder + u"/started with"_s;
    ASSERT_TRUE(testenv::writeFile(places.dataHome + u"/applications/docker-desktop.desktop"_s,
                                   "[Desktop Entry]\nType=Application\nName=Docker Desktop\n"
                                   "Exec=/usr/bin/touch \"" + marker.toUtf8() + "\" %U\n"));
    // The first id has no entry, so the lookup has to go on to the second.
    ASSERT_TRUE(testenv::writeFile(places.configHome + u"/mimeapps.list"_s,
                                   "[Default Applications]\ntext/html=missing.desktop;docker-desktop.desktop\n"));
    platform::FakeWorkspace workspace;
    platform::DesktopAppLauncher launcher(workspace, places, QLocale::c());

    const kit::AppLauncher::Application docker{u"Docker Desktop"_s, u"docker-desktop"_s};
    EXPECT_EQ(launcher.application(u"docker-desktop"_s), docker);
    EXPECT_EQ(launcher.application(u"orbstack"_s), std::nullopt);
    EXPECT_EQ(launcher.defaultApplication(u"text/html"_s), docker);
    EXPECT_EQ(launcher.defaultApplication(u"image/png"_s), std::nullopt);

    launcher.launch(u"docker-desktop"_s, kit::AppLauncher::Activation::inBackground);
    // The program runs as a process of its own, so its file is polled for; its appearance proves
    // the start.
    EXPECT_TRUE(QTest::qWaitFor([&marker] { return QFile::exists(marker); }, 10000));
    launcher.openUrl(QUrl(u"http://localhost:3000"_s));
    EXPECT_EQ(workspace.opened, QList<QUrl>{QUrl(u"http://localhost:3000"_s)});
}

TEST(DesktopAppLauncher, ProgramsComeFromFixedFolders)
{
    EXPECT_EQ(platform::DesktopAppLauncher::program(u"sh"_s), u"/usr/bin/sh"_s);
    EXPECT_EQ(platform::DesktopAppLauncher::program(u"/bin/sh"_s), u"/bin/sh"_s);
    // A relative path is refused, as it would depend on the current folder.
    EXPECT_EQ(platform::DesktopAppLauncher::program(u"./sh"_s), std::nullopt);
    EXPECT_EQ(platform::DesktopAppLauncher::program(u"no-such-program-here"_s), std::nullopt);
}

} // namespace
