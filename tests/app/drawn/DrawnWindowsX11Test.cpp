/*
 * Drives the settings, library, panel and welcome windows through their states and has each state
 * examined as drawn. Every test builds its rig once and then runs through light and dark, with a
 * new DrawnTour for each scheme: it shows the window, waits until it is exposed, brings it to a
 * state, lets it settle, looks at it and then at its pop-ups and menus. Findings and state counts
 * are gathered outside that loop and handed to report() once at the end, which decides whether the
 * test fails. A failed ASSERT leaves the test before that report.
 */
#include "tests/app/drawn/DrawnKnownFaults.h"
#include "tests/app/drawn/DrawnTour.h"
#include "tests/app/drawn/DrawnWindowsRig.h"

#include "app/library/list/LibraryListModel.h"
#include "app/onboarding/OnboardingQmlModule.h"
#include "app/onboarding/VaviWelcomeController.h"
#include "app/onboarding/VaviWelcomeWindow.h"
#include "app/panel/window/KeyPanel.h"
#include "core/models/panel/PanelActionListState.h"
#include "kit/welcome/qml/HouseWelcomeWindow.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QKeyEvent>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTest>
#include <QUuid>

#include <array>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

using namespace Qt::StringLiterals;
using drawntest::DrawnTour;
using Picture = drawntest::DrawnTour::Picture;

namespace {

// Every window of the application in every state a person reaches, on this display at its
// size and scale, light and dark, each looked at as drawn (see DrawnFindings.h). The display's
// size and scale are the process's own: DrawnScreensX11 runs this suite again on other ones.
class DrawnWindowsX11 : public ::testing::Test {
protected:
#if defined(__SANITIZE_ADDRESS__)
    // The software-rendered windows keep their pictures and paint engines until the process
    // ends; they are not ours to free. Declared first, so it covers all.
    __lsan::ScopedDisabler m_keptByQt;
#endif
    static void SetUpTestSuite()
    {
        // Qt takes the graphics API only before the first QQuickWindow is made, so it is set ahead
        // of every test of the suite. The software renderer needs no graphics hardware.
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    }
};

// Whether the scheme is dark, and its name in the states. Light comes first in every test.
constexpr std::array schemes{std::pair{false, "light"}, std::pair{true, "dark"}};

// The names become part of the states' names and of the kept pictures' file names.
constexpr std::array settingsPages{
    std::pair{vavi::VaviSettingsPage::general, "general"},     std::pair{vavi::VaviSettingsPage::panel, "panel"},
    std::pair{vavi::VaviSettingsPage::capture, "capture"},     std::pair{vavi::VaviSettingsPage::privacy, "privacy"},
    std::pair{vavi::VaviSettingsPage::history, "history"},     std::pair{vavi::VaviSettingsPage::pinboards, "pinboards"},
    std::pair{vavi::VaviSettingsPage::shortcuts, "shortcuts"}, std::pair{vavi::VaviSettingsPage::about, "about"},
};

TEST_F(DrawnWindowsX11, SettingsEveryPageWithItsPopUpsAndMenus)
{
    // One rig serves both schemes: the second round recolours the windows of the first instead of
    // making new ones, so a colour that does not follow the scheme shows up there.
    drawntest::DrawnWindowsRig drawn;
    settingstest::SettingsWindowsRig &rig = drawn.windows;
    drawntest::copyEveryKind(rig.engine, rig.folder);
    QList<drawntest::Finding> findings;
    int states = 0;
    for (const auto &[dark, scheme] : schemes) {
        drawn.scheme.set(dark);
        DrawnTour tour(QString::fromLatin1(scheme));
        // In the second round this also leads back from the last page of the first.
        rig.settings->show(vavi::VaviSettingsPage::general);
        QQuickWindow *window = rig.settings->window();
        ASSERT_TRUE(window);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        for (const auto &[page, name] : settingsPages) {
            rig.settings->router().open(page);
            // Gives the change of page 300 ms to finish before the picture is taken.
            DrawnTour::settle(*window, 300);
            const QString state = u"settings/"_s + QString::fromLatin1(name);
            tour.look(*window, state, Picture::keep);
            tour.lookAtPopUps(*window, state);
        }
        findings += tour.findings();
        states += tour.states();
    }
    drawntest::report(findings, states, u"settings"_s);
}

TEST_F(DrawnWindowsX11, LibraryBothLayoutsWithEveryKindSelected)
{
    drawntest::DrawnWindowsRig drawn;
    settingstest::SettingsWindowsRig &rig = drawn.windows;
    drawntest::copyEveryKind(rig.engine, rig.folder);
    QList<QUuid> copies;
    // The copies are remembered by id, and rowOf() is asked for the row each time, so the walk
    // does not depend on how the list orders them. The number in a state's name is therefore the
    // place in the history, not the row.
    for (const vavi::VaviItem &item : rig.engine.engine->history())
        copies.append(item.id);
    QList<drawntest::Finding> findings;
    int states = 0;
    for (const auto &[dark, scheme] : schemes) {
        drawn.scheme.set(dark);
        DrawnTour tour(QString::fromLatin1(scheme));
        rig.library->show();
        QQuickWindow *window = rig.library->window();
        ASSERT_TRUE(window);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        // With eight copies, two layouts and two schemes this makes 32 kept pictures, the pop-ups
        // not counted.
        for (const QString &layout : {u"list"_s, u"grid"_s}) {
            rig.library->list()->chooseLayout(layout);
            DrawnTour::settle(*window, 300);
            for (qsizetype i = 0; i < copies.size(); ++i) {
                rig.library->list()->select(rig.library->list()->rowOf(copies.at(i)));
                // The detail follows once the selection has rested, on the rig's own clock.
                rig.scheduler.advance(0.2);
                DrawnTour::settle(*window, 150);
                const QString state = u"library/%1/copy %2"_s.arg(layout).arg(i + 1);
                tour.look(*window, state, Picture::keep);
                tour.lookAtPopUps(*window, state);
            }
        }
        findings += tour.findings();
        states += tour.states();
    }
    drawntest::report(findings, states, u"library"_s);
}

// Ctrl+K as the X server hands it over: the panel reads a shortcut's letter by its key code,
// which QTest's key events leave out, so they never opened the actions.
void pressCtrlK(QQuickWindow &window)
{
    // The X key code of K on a usual PC keyboard: 37 in the Linux input codes, plus the 8 that X
    // adds.
    constexpr quint32 keycodeOfK = 45;
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        // The native fields agree with the Qt ones: 'k' is the key symbol, 0x4 the X mask for
        // Control, and U+000B the control character that Ctrl+K types, K being the eleventh
        // letter.
        QKeyEvent event(type, Qt::Key_K, Qt::ControlModifier, keycodeOfK, 'k', 0x4, u"\u000b"_s);
        QGuiApplication::sendEvent(&window, &event);
    }
}

TEST_F(DrawnWindowsX11, PanelInItsModesWithEveryKindSelected)
{
    drawntest::DrawnPanelRig rig;
    drawntest::copyEveryKind(rig.engine, rig.folder);
    // Sets how often the selection is moved down below. The loop never asks which copy is
    // selected, so "copy 3" means the one reached after two presses of Down.
    const int copies = int(rig.engine.engine->history().size());
    QList<drawntest::Finding> findings;
    int states = 0;
    for (const auto &[dark, scheme] : schemes) {
        rig.scheme.set(dark);
        DrawnTour tour(QString::fromLatin1(scheme));
        rig.controller->showPanel();
        QQuickWindow *window = rig.controller->panel();
        ASSERT_TRUE(window);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        DrawnTour::settle(*window, 400);
        for (int i = 0; i < copies; ++i) {
            const QString state = u"panel/copy %1"_s.arg(i + 1);
            tour.look(*window, state, Picture::keep);
            // The actions of the copy, each highlighted in turn.
            pressCtrlK(*window);
            DrawnTour::settle(*window, 250);
            // Read only after the actions have had time to appear. The check below does not stop
            // the test: with no actions the inner loop is skipped and the walk goes on.
            const int actions = int(rig.controller->model().actions().actions().size());
            EXPECT_GT(actions, 0) << "Ctrl+K showed no actions for " << state.toStdString();
            for (int action = 0; action < actions; ++action) {
                tour.look(*window, state + u"/actions entry %1"_s.arg(action + 1),
                          action == 0 ? Picture::keep : Picture::skip);
                QTest::keyClick(window, Qt::Key_Down);
            }
            // The actions must be closed before the Down that ends this round, which is meant for
            // the list of copies.
            QTest::keyClick(window, Qt::Key_Escape);
            DrawnTour::settle(*window, 250);
            tour.lookAtPopUps(*window, state);
            QTest::keyClick(window, Qt::Key_Down);
            DrawnTour::settle(*window, 100);
        }
        // Each filter, and a search that finds nothing.
        for (int filter = 1; filter < 6; ++filter) {
            // The unfiltered panel has been seen with the copies above, so the first look here
            // follows the first Tab; five presses give filters 1 to 5.
            QTest::keyClick(window, Qt::Key_Tab);
            DrawnTour::settle(*window, 150);
            tour.look(*window, u"panel/filter %1"_s.arg(filter), Picture::keep);
        }
        // The whole phrase travels as the text of a single key event instead of one event per
        // letter.
        QTest::sendKeyEvent(QTest::KeyAction::Click, window, Qt::Key_unknown, u"nothing copied says this"_s, Qt::NoModifier);
        DrawnTour::settle(*window, 400);
        tour.look(*window, u"panel/no results"_s, Picture::keep);
        rig.controller->hidePanel(app::VaviPanelController::Close::dismissed);
        // The next scheme shows the panel again, so it has to be really hidden first.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, 5000));
        findings += tour.findings();
        states += tour.states();
    }
    drawntest::report(findings, states, u"panel"_s);
}

// Every step of the welcome, as a computer shows them whose X server offers no XTest: then
// the step that asks for it shows too.
TEST_F(DrawnWindowsX11, WelcomeEveryStep)
{
    drawntest::DesktopScheme desktop;
    // Declared before the controller and so destroyed after it, as the windows it makes use this
    // engine. The same holds for the timers and the settings that the services refer to.
    QQmlEngine engine;
    app::OnboardingQmlModule::install(engine, desktop.appearance.get());
    platform::SystemClock clock;
    kit::TimerScheduler timers{clock};
    vavi::VaviSettings settings;
    // Watches the window without owning it; it is set when the controller first calls makeWindow.
    app::VaviWelcomeWindow *shown = nullptr;
    app::VaviWelcomeServices services;
    services.scheduler = &timers;
    services.accessibilityTrusted = [] { return false; };
    services.access = [] { return vavi::VaviPasteboardAccess::allowed; };
    // Settings are read from and written to the local variable above, so what the steps change
    // lasts for this test only.
    services.settings = [&] { return settings; };
    services.setSettings = [&](const vavi::VaviSettings &written) { settings = written; };
    services.copyText = [](const QString &) {};
    services.loginItemEnabled = [] { return false; };
    services.registerLoginItem = [] {};
    services.showLibrary = [] {};
    services.makeWindow = [&](app::VaviWelcomeController &owner) {
        auto made = std::make_unique<app::VaviWelcomeWindow>(engine, owner);
        shown = made.get();
        return made;
    };
    // The services are moved from here, so they have to be complete by now.
    app::VaviWelcomeController controller(std::move(services));
    QList<drawntest::Finding> findings;
    int states = 0;
    for (const auto &[dark, scheme] : schemes) {
        desktop.set(dark);
        DrawnTour tour(QString::fromLatin1(scheme));
        controller.show();
        ASSERT_TRUE(shown);
        QQuickWindow &window = shown->window();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // The second round starts where the first one ended. A round calls next() at most five
        // times, so five steps back reach the beginning.
        for (int step = 0; step < 5; ++step)
            controller.back();
        for (int step = 1; step <= 5; ++step) {
            // Longer than in the other tests, for the change from one step to the next.
            DrawnTour::settle(window, 700);
            const QString state = u"welcome/step %1"_s.arg(step);
            tour.look(window, state, Picture::keep);
            tour.lookAtPopUps(window, state);
            // Leaves the loop before next() is called on the last step, and lets a welcome with
            // fewer than five steps end early.
            if (controller.state().step() == vavi::VaviWelcomeStep::done)
                break;
            controller.next();
        }
        findings += tour.findings();
        states += tour.states();
    }
    drawntest::report(findings, states, u"welcome"_s);
}

} // namespace
