#include "tests/app/settings/window/SettingsWindowsRig.h"

#include "tests/platform/x11/X11TestKeys.h"

#include <gtest/gtest.h>

#include <QQmlEngine>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTest>


using app::SettingsWindowController;
using settingstest::SettingsWindowsRig;
using vavi::VaviSettingsPage;
using namespace Qt::StringLiterals;

namespace {

// Drawn in software: the virtual display's OpenGL driver keeps allocations past the process's
// last window, which the leak check would count.
class SettingsWindowX11 : public ::testing::Test {
protected:
    static void SetUpTestSuite() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }
};

bool shownAndExposed(QQuickWindow *window)
{
    return window && window->isVisible() && window->isExposed();
}

TEST_F(SettingsWindowX11, CtrlCommaInTheLibraryOpensSettingsWhereItWasLeft)
{
    SettingsWindowsRig rig;
    rig.library->show();
    QQuickWindow *library = rig.library->window();
    ASSERT_TRUE(QTest::qWaitForWindowActive(library));
    EXPECT_EQ(rig.settings->window(), nullptr);

    rig.panelShown = true;
    ASSERT_TRUE(xdotool({u"key"_s, u"--clearmodifiers"_s, u"ctrl+comma"_s}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownAndExposed(rig.settings->window()); }, 10000));
    EXPECT_EQ(rig.steps, (QStringList{u"hide panel"_s, u"settings"_s}));
    QQuickWindow *settings = rig.settings->window();
    EXPECT_EQ(settings->title(), u"Pellmar Clipboard Settings"_s);
    EXPECT_FALSE(settings->flags() & Qt::WindowMaximizeButtonHint);

    // Closed by the window manager and opened again: the same page and search.
    rig.settings->router().open(VaviSettingsPage::history);
    rig.settings->router().setSearch(u"keep"_s);
    settings->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !settings->isVisible(); }, 5000));
    rig.library->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(library));
    ASSERT_TRUE(xdotool({u"key"_s, u"--clearmodifiers"_s, u"ctrl+comma"_s}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownAndExposed(rig.settings->window()); }, 10000));
    EXPECT_EQ(rig.settings->window(), settings);
    EXPECT_EQ(rig.settings->router().page(), VaviSettingsPage::history);
    EXPECT_EQ(rig.settings->router().search(), u"keep"_s);
}

TEST_F(SettingsWindowX11, AMovedFrameSurvivesARelaunch)
{
    const QString folder = testenv::freshFolder(u"windows"_s);
    QRect moved;
    {
        SettingsWindowsRig first({.folder = folder});
        first.settings->show();
        QQuickWindow *window = first.settings->window();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        ASSERT_TRUE(xdotool({u"windowmove"_s, QString::number(window->winId()), u"60"_s, u"50"_s}));
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->x() != 0 && first.defaults.contains(
                                                                          QString(SettingsWindowController::frameKey)); },
                                    5000));
        QTest::qWait(200);
        moved = window->geometry();
        EXPECT_EQ(first.defaults.value(QString(SettingsWindowController::frameKey)),
                  QVariant(u"%1 %2 %3 %4"_s.arg(moved.x()).arg(moved.y()).arg(moved.width()).arg(moved.height())));
    }
    SettingsWindowsRig second({.folder = folder});
    second.settings->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(second.settings->window()));
    EXPECT_EQ(second.settings->window()->size(), moved.size());
    EXPECT_NEAR(second.settings->window()->x(), moved.x(), 2);
    EXPECT_NEAR(second.settings->window()->y(), moved.y(), 2);
}

} // namespace
