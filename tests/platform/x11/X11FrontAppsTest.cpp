#include "platform/x11/X11FrontApps.h"

#include "tests/support/PasteTarget.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLocale>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using vavi::VaviTargetApp;

namespace {

std::shared_ptr<const platform::DesktopEntryIndex> entries()
{
    const QString folder = testenv::freshFolder(u"applications"_s);
    testenv::writeFile(folder + u"/org.example.Target.desktop"_s,
                       "[Desktop Entry]\nType=Application\nName=Paste Target\nStartupWMClass=PasteTarget\n");
    testenv::writeFile(folder + u"/org.example.Editor.desktop"_s, "[Desktop Entry]\nType=Application\nName=Editor\n");
    return std::make_shared<const platform::DesktopEntryIndex>(
        platform::DesktopEntryIndex::scan({folder}, QLocale(QLocale::English, QLocale::UnitedStates)));
}

platform::X11FrontApps frontApps(std::shared_ptr<const platform::DesktopEntryIndex> index = entries())
{
    return platform::X11FrontApps([index] { return index; });
}

// Starts both, the upper one last on top.
bool stack(PasteTarget &lower, PasteTarget &upper)
{
    return lower.start() && upper.start() && lower.activate() && upper.activate();
}

TEST(X11FrontAppsX11, FrontmostIsTheActiveWindowsApplicationNamedByItsEntryTable)
{
    struct Case {
        QStringList options;
        std::optional<QString> bundleID, name;
    };
    const Case cases[] = {
        {{}, u"org.example.Target"_s, u"Paste Target"_s},
        {{u"--gtk-id"_s, u"org.example.Editor"_s}, u"org.example.Editor"_s, u"Editor"_s},
        {{u"--gtk-id"_s, u"org.example.Missing"_s}, u"org.example.Missing"_s, u"PasteTarget"_s},
        {{u"--class"_s, u"other,Other"_s}, u"Other"_s, u"Other"_s},
        {{u"--class"_s, u"raw:"_s}, std::nullopt, std::nullopt},
    };
    platform::X11FrontApps apps = frontApps();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.options.join(u' ').toStdString());
        PasteTarget target(c.options);
        ASSERT_TRUE(target.start());
        ASSERT_TRUE(target.activate());
        EXPECT_EQ(apps.frontmost(), (VaviTargetApp{.pid = target.pid(), .bundleID = c.bundleID, .name = c.name}));
        EXPECT_EQ(apps.frontmostPID(), target.pid());
    }

    PasteTarget remote({u"--machine"_s, u"elsewhere.example"_s});
    ASSERT_TRUE(remote.start());
    ASSERT_TRUE(remote.activate());
    EXPECT_EQ(apps.frontmost(), std::nullopt) << "a client on another host has no process here";
}

// The application behind this one, over a stack of windows built from the bottom up.
TEST(X11FrontAppsX11, AppBehindTable)
{
    struct Window {
        QStringList options;
        bool minimised = false;
    };
    struct Case {
        const char *name;
        QList<Window> bottomUp;
        std::optional<int> ownIndex;    // the window standing for this application
        std::optional<int> answerIndex; // the window whose application is the answer
        bool ended = false;             // the topmost window's process has ended
    };
    const QStringList desktop{u"--type"_s, u"desktop"_s};
    const Case cases[] = {
        {"the topmost ordinary window", {{}, {}}, std::nullopt, 1},
        {"this application's window is skipped", {{}, {}}, 1, 0},
        {"a minimised window is skipped", {{}, {{}, true}}, std::nullopt, 0},
        {"a task-bar-less window is skipped", {{}, {{u"--state"_s, u"skip_taskbar"_s}}}, std::nullopt, 0},
        {"a dock is skipped", {{}, {{u"--type"_s, u"dock"_s}}}, std::nullopt, 0},
        {"an untyped window counts", {{}, {{u"--type"_s, u"none"_s}}}, std::nullopt, 1},
        {"then the desktop's owner", {{desktop}, {{}, true}}, std::nullopt, 0},
        {"nothing at all", {{{}, true}}, std::nullopt, std::nullopt},
    };
    platform::X11FrontApps apps = frontApps();
    const qint32 testProcess = qint32(QCoreApplication::applicationPid());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::unique_ptr<PasteTarget>> targets;
        for (const Window &window : c.bottomUp) {
            targets.push_back(std::make_unique<PasteTarget>(window.options));
            ASSERT_TRUE(targets.back()->start());
            ASSERT_TRUE(targets.back()->activate());
        }
        for (qsizetype i = 0; i < c.bottomUp.size(); ++i) {
            if (c.bottomUp[i].minimised) {
                ASSERT_TRUE(targets[std::size_t(i)]->minimise());
            }
        }
        const qint32 own = c.ownIndex ? targets[std::size_t(*c.ownIndex)]->pid() : testProcess;
        const std::optional<qint32> expected =
            c.answerIndex ? std::optional(targets[std::size_t(*c.answerIndex)]->pid()) : std::nullopt;
        const std::optional<VaviTargetApp> behind = apps.appBehind(own);
        EXPECT_EQ(behind ? std::optional(behind->pid) : std::nullopt, expected);
    }
}

TEST(X11FrontAppsX11, AnEndedProcessIsNotBehindAndCannotBeActivated)
{
    platform::X11FrontApps apps = frontApps();
    PasteTarget lower, upper;
    ASSERT_TRUE(stack(lower, upper));
    // Stopped but not reaped yet the window may linger for a moment; its process counts as ended.
    const qint32 ended = upper.pid();
    upper.stop();
    EXPECT_FALSE(apps.activate(ended));
    const std::optional<VaviTargetApp> behind = apps.appBehind(qint32(QCoreApplication::applicationPid()));
    ASSERT_TRUE(behind);
    EXPECT_EQ(behind->pid, lower.pid());
}

TEST(X11FrontAppsX11, ActivateBringsTheProcessesTopmostWindowForward)
{
    platform::X11FrontApps apps = frontApps();
    PasteTarget first, second;
    ASSERT_TRUE(stack(first, second));

    EXPECT_TRUE(apps.activate(first.pid()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return apps.frontmostPID() == first.pid(); }, 5000));

    ASSERT_TRUE(second.minimise());
    EXPECT_TRUE(apps.activate(second.pid())) << "a minimised window is brought back";
    EXPECT_TRUE(QTest::qWaitFor([&] { return apps.frontmostPID() == second.pid(); }, 5000));

    EXPECT_FALSE(apps.activate(0));
    EXPECT_FALSE(apps.activate(-5));
    // A running process without a window.
    EXPECT_FALSE(apps.activate(qint32(QCoreApplication::applicationPid())));
}

} // namespace
