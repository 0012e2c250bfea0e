#include "app/library/window/LibraryWindowController.h"
#include "app/settings/window/SettingsWindowController.h"
#include "app/shell/VaviMainMenu.h"

#include "core/models/library/VaviLibraryViewModel.h"
#include "kit/files/UserDefaults.h"
#include "platform/UnavailableShareService.h"
#include "platform/fake/FakeLoginItem.h"
#include "platform/fake/FakeWorkspace.h"
#include "platform/fake/ManualScheduler.h"
#include "tests/core/capture/EngineRig.h"
#include "tests/platform/x11/X11TestKeys.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QQmlEngine>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTest>

#include <unistd.h>

using app::SettingsWindowController;
using vavi::VaviSettingsPage;
using namespace Qt::StringLiterals;

namespace {

// The library and settings windows over one engine and one QML engine, on the test's X server
// with a window manager; the main menu's "Settings…" opens the settings window, as the
// application wires it.
struct WindowsRig {
    explicit WindowsRig(QString sharedFolder = {})
        : folder(sharedFolder.isEmpty() ? testenv::freshFolder(u"windows"_s) : sharedFolder)
    {
        settings = std::make_unique<SettingsWindowController>(SettingsWindowController::Services{
            .defaults = defaults,
            .qmlEngine = [this]() -> QQmlEngine & { return qml; },
            .appearance = nullptr,
            .engine = engine.engine.get(),
            .mainMenu = [this] { return &menu; },
            .makeContext = [this] {
                return std::make_unique<app::SettingsContext>(app::SettingsContext::Services{
                    .library = &library->model(),
                    .version = u"1.0"_s,
                    .updater = nullptr,
                    .loginItem = loginItem,
                    .workspace = workspace,
                    .accessibilityOn = {},
                    .showWelcome = {},
                });
            },
            .panelShown = [this] { return panelShown; },
            .hidePanelForVavi = [this] {
                panelShown = false;
                steps.append(u"hide panel"_s);
            },
            .adopt = [this](QWindow &) { steps.append(u"settings"_s); },
            // The window itself is what is tested here; its view is tested offscreen.
            .view = QUrl(),
        });
        library = std::make_unique<app::LibraryWindowController>(app::LibraryWindowController::Services{
            .engine = *engine.engine,
            .defaults = defaults,
            .scheduler = scheduler,
            .clock = engine.clock,
            .calendar = vavi::Calendar{},
            .qmlEngine = [this]() -> QQmlEngine & { return qml; },
            .appearance = nullptr,
            .mainMenu = [this] { return &menu; },
            .frontmost = {},
            .ownPID = static_cast<qint32>(::getpid()),
            .watchActivations = {},
            .panelShown = {},
            .hidePanelForVavi = {},
            .showPanel = {},
            .addToStack = {},
            .activate = {},
            .hideOurWindows = {},
            .workspace = workspace,
            .sharing = sharing,
            .showSettings = [this](std::optional<app::ShellWindows::SettingsPage>) { settings->show(); },
            .adopt = {},
            .scratchRoot = folder + u"/Quick Look"_s,
        });
    }

    enginetest::Rig engine;
    platform::ManualScheduler scheduler;
    QString folder;
    kit::UserDefaults defaults = kit::UserDefaults::atPath(folder + u"/defaults.conf"_s);
    QQmlEngine qml;
    platform::FakeWorkspace workspace;
    platform::UnavailableShareService sharing;
    platform::FakeLoginItem loginItem;
    bool panelShown = false;
    QStringList steps;
    std::unique_ptr<SettingsWindowController> settings;
    app::VaviMainMenu menu{app::VaviMainMenu::UpdatesItem::absent,
                           {{app::MenuAction::settings, [this] { settings->show(); }}}};
    std::unique_ptr<app::LibraryWindowController> library;
};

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
    WindowsRig rig;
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
        WindowsRig first(folder);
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
    WindowsRig second(folder);
    second.settings->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(second.settings->window()));
    EXPECT_EQ(second.settings->window()->size(), moved.size());
    EXPECT_NEAR(second.settings->window()->x(), moved.x(), 2);
    EXPECT_NEAR(second.settings->window()->y(), moved.y(), 2);
}

} // namespace
