#include "app/onboarding/OnboardingQmlModule.h"
#include "app/onboarding/VaviWelcomeController.h"
#include "app/onboarding/VaviWelcomeWindow.h"
#include "kit/concurrency/TimerScheduler.h"
#include "platform/SystemClock.h"
#include "platform/desktop/AutostartLoginItem.h"
#include "platform/x11/keys/XInputModifierMonitor.h"
#include "tests/platform/x11/X11TestKeys.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/ViewSnippets.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTest>

#include <memory>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

using namespace Qt::StringLiterals;
using vavi::VaviWelcomeStep;

namespace {

// The welcome window on the test's X server with a window manager, walked with the real pointer
// and keyboard: its controller on the real timers, the X Input modifier watch and the desktop's
// autostart entry; the rest of the application is a few closures.
class VaviWelcomeWindowX11 : public ::testing::Test {
protected:
#if defined(__SANITIZE_ADDRESS__)
    // The software-rendered window keeps its pictures and paint engines until the process ends;
    // they are not ours to free. Declared first, so it covers all.
    __lsan::ScopedDisabler m_keptByQt;
#endif
    static void SetUpTestSuite() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    void SetUp() override
    {
        ASSERT_TRUE(AutostartLoginItem().startsWith(testenv::home())) << "the entry must go under the test's HOME";
        QFile::remove(AutostartLoginItem());
        settings.panel.trigger = vavi::VaviPanelTrigger::doubleCommand;
        app::OnboardingQmlModule::install(engine);
        app::VaviWelcomeServices services;
        services.scheduler = &scheduler;
        // The test server offers XTest, and reading other programs' copies is never asked here.
        services.accessibilityTrusted = [] { return true; };
        services.access = [] { return vavi::VaviPasteboardAccess::allowed; };
        services.settings = [this] { return settings; };
        services.setSettings = [this](const vavi::VaviSettings &written) { settings = written; };
        services.copyText = [this](const QString &text) { copies << text; };
        services.loginItemEnabled = [this] { return loginItem.isOn(); };
        services.registerLoginItem = [this] { loginItem.set(true); };
        services.showLibrary = [this] { ++libraryShows; };
        services.modifiers = &modifiers;
        services.makeWindow = [this](app::VaviWelcomeController &owner) {
            auto made = std::make_unique<app::VaviWelcomeWindow>(engine, owner);
            window = made.get();
            return made;
        };
        controller = std::make_unique<app::VaviWelcomeController>(std::move(services));
    }

    static QString AutostartLoginItem() { return platform::AutostartLoginItem::standardPath(); }

    QQuickItem *shown(const QString &name) const { return testenv::ViewSnippets::item(window->root(), name); }
    bool stepIs(VaviWelcomeStep step) const
    {
        return QTest::qWaitFor([&] { return controller->state().step() == step; }, 5000);
    }

    // Clicks the middle of the item named `name` with the server's pointer, once it is on screen
    // and the window has stopped moving.
    bool click(const QString &name)
    {
        QQuickItem *target = nullptr;
        if (!QTest::qWaitFor([&] { return (target = shown(name)) && target->isVisible(); }, 5000))
            return false;
        QTest::qWait(300);
        const QPoint at = target->mapToGlobal({target->width() / 2, target->height() / 2}).toPoint();
        return xdotool({u"mousemove"_s, QString::number(at.x()), QString::number(at.y()), u"click"_s, u"1"_s});
    }

    platform::SystemClock clock;
    kit::TimerScheduler scheduler{clock};
    platform::XInputModifierMonitor modifiers;
    platform::AutostartLoginItem loginItem{AutostartLoginItem(), u"/usr/bin/pellmar-clipboard"_s};
    vavi::VaviSettings settings;
    QStringList copies;
    int libraryShows = 0;
    QQmlEngine engine;
    std::unique_ptr<app::VaviWelcomeController> controller;
    app::VaviWelcomeWindow *window = nullptr;
};

TEST_F(VaviWelcomeWindowX11, AFirstRunWalksToTheEndAndKeepsWhatWasChosen)
{
    ASSERT_TRUE(modifiers.isAvailable()) << "the test server has X Input";
    controller->show();
    ASSERT_TRUE(window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window->window()));
    EXPECT_TRUE(controller->state().opensAtLogin()) << "a first run starts with the switch on";

    ASSERT_TRUE(click(u"button:Continue"_s));
    ASSERT_TRUE(stepIs(VaviWelcomeStep::accessibility));
    ASSERT_TRUE(click(u"button:Continue"_s));
    // Reading copies is allowed, so the flow passes over its step.
    ASSERT_TRUE(stepIs(VaviWelcomeStep::tryIt));

    ASSERT_TRUE(click(u"copy"_s));
    EXPECT_TRUE(QTest::qWaitFor([&] { return controller->state().copied(); }, 5000));
    EXPECT_EQ(copies, QStringList{u"Hello from Pellmar Clipboard"_s});
    // A double tap of Ctrl lights both caps, one press at a time.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(u"key1"_s) != nullptr; }, 5000));
    ASSERT_TRUE(xdotool(doubleTapSteps(u"ctrl"_s)));
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return shown(u"key0"_s)->property("down").toBool() && shown(u"key1"_s)->property("down").toBool();
    }, 3000)) << controller->state().keysDown();
    // ... and they go dark again after a pause, as no panel opened.
    EXPECT_TRUE(QTest::qWaitFor([&] { return controller->state().keysDown() == 0; }, 3000));

    ASSERT_TRUE(click(u"button:Skip"_s));
    ASSERT_TRUE(stepIs(VaviWelcomeStep::done));
    ASSERT_TRUE(click(u"button:Done"_s));
    ASSERT_TRUE(QTest::qWaitFor([&] { return libraryShows == 1; }, 5000));
    EXPECT_TRUE(QFile::exists(AutostartLoginItem()));
    EXPECT_TRUE(loginItem.isOn());
    EXPECT_TRUE(settings.welcomeFinished);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->window().isVisible(); }, 5000));

    // Shown again once finished, the switch starts as the login item is: on.
    controller->show();
    EXPECT_EQ(controller->state().step(), VaviWelcomeStep::hello);
    EXPECT_TRUE(controller->state().opensAtLogin());
    controller->finish();
}

// The window is an ordinary titled one that the window manager frames, with its close button;
// Tab walks its buttons with the focus drawn, Space presses the focused one, and Escape ends the
// welcome as its close button does. It was frameless, Escape did nothing and the focus was
// never seen.
TEST_F(VaviWelcomeWindowX11, TheWindowIsTitledAndWalkedByTheKeyboard)
{
    controller->show();
    ASSERT_TRUE(window);
    QQuickWindow &shownWindow = window->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shownWindow));
    shownWindow.requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&shownWindow));
    EXPECT_FALSE(shownWindow.flags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(shownWindow.flags() & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownWindow.frameGeometry().top() < shownWindow.geometry().top(); }, 5000))
        << "the window manager drew no title bar";

    ASSERT_TRUE(xdotool({u"key"_s, u"Tab"_s}));
    QQuickItem *focused = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        focused = shownWindow.activeFocusItem();
        return focused && focused->objectName().startsWith(u"button:"_s);
    }, 3000)) << (focused ? focused->objectName().toStdString() : "nothing");
    QQuickItem *ring = testenv::ViewSnippets::item(focused, u"focusRing"_s);
    ASSERT_TRUE(ring);
    EXPECT_TRUE(ring->isVisible());
    EXPECT_GT(ring->property("border").value<QObject *>()->property("width").toReal(), 0);
    ASSERT_TRUE(xdotool({u"key"_s, u"space"_s}));
    ASSERT_TRUE(stepIs(VaviWelcomeStep::accessibility));

    ASSERT_TRUE(xdotool({u"key"_s, u"Escape"_s}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !shownWindow.isVisible(); }, 5000));
    EXPECT_TRUE(settings.welcomeFinished);
}

// Dragging the window's background moves it, as its title bar does; a press on a button there
// stays a press. It stayed where it was.
TEST_F(VaviWelcomeWindowX11, DraggingTheBackgroundMovesTheWindow)
{
    controller->show();
    ASSERT_TRUE(window);
    QQuickWindow &shownWindow = window->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shownWindow));
    // The window manager has framed it and the window has stopped sizing itself to its step.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownWindow.frameGeometry().top() < shownWindow.geometry().top(); }, 5000));
    QTest::qWait(500);
    const QPoint before = shownWindow.frameGeometry().topLeft();
    // A corner of the card, where no control is.
    const QPoint from = shownWindow.mapToGlobal(QPoint(16, 16));
    const auto at = [from](int dx, int dy) {
        return QStringList{u"mousemove"_s, QString::number(from.x() + dx), QString::number(from.y() + dy),
                           u"sleep"_s, u"0.1"_s};
    };
    QStringList steps = at(0, 0) + QStringList{u"mousedown"_s, u"1"_s, u"sleep"_s, u"0.1"_s};
    steps += at(2, 1) + at(40, 20) + at(100, 60) + at(160, 90);
    steps += QStringList{u"mouseup"_s, u"1"_s};
    QProcess pointer;
    pointer.start(u"xdotool"_s, steps);
    ASSERT_TRUE(pointer.waitForStarted(5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return pointer.state() == QProcess::NotRunning; }, 10000));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const QPoint moved = shownWindow.frameGeometry().topLeft() - before;
            return moved.x() > 100 && moved.y() > 50;
        },
        3000))
        << "moved by " << (shownWindow.frameGeometry().topLeft() - before).x() << ','
        << (shownWindow.frameGeometry().topLeft() - before).y();
    EXPECT_EQ(controller->state().step(), VaviWelcomeStep::hello) << "the drag pressed no button";
    controller->finish();
}

} // namespace
