#pragma once

#include "app/panel/window/PanelEvents.h"
#include "platform/fake/FakePasteChords.h"
#include "platform/fake/FakeWorkspace.h"
#include "platform/x11/keys/XInputModifierMonitor.h"
#include "tests/app/panel/PanelControllerRig.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTest>

#include <memory>
#include <optional>

// The panel controller with the real key, click and effect handling over the X server's raw
// presses, and fakes for the paste chord and the desktop; with the pointer of the X server
// driven through xdotool as a user would.
namespace paneltest {

enum class Button { left = 1, right = 3 };

// The application's key, click and effect handling plugged into `controller`, over the given
// pointer watch and fakes of the paste chord and the desktop.
inline std::unique_ptr<app::PanelEvents> panelEvents(app::VaviPanelController &controller,
                                                     platform::ModifierMonitor &pointer,
                                                     platform::PasteChords &chords, platform::Workspace &workspace,
                                                     kit::Scheduler &scheduler)
{
    return std::make_unique<app::PanelEvents>(
        controller, [&controller]() -> QWindow * { return controller.panel(); },
        app::PanelEvents::Services{
            .pointer = pointer,
            .pasteChords = chords,
            .workspace = workspace,
            .resetTap = {},
            .showSettings = {},
            .scheduler = scheduler,
        });
}

inline bool clickAt(QPoint point, Button button = Button::left)
{
    return QProcess::execute(QStringLiteral("xdotool"),
                             {QStringLiteral("mousemove"), QString::number(point.x()), QString::number(point.y()),
                              QStringLiteral("click"), QString::number(int(button))}) == 0;
}

// Whether a window's place stopped changing: the same for 150 ms, within two seconds.
inline bool settled(const QWindow &window)
{
    QRect last = window.geometry();
    QElapsedTimer still;
    still.start();
    return QTest::qWaitFor(
        [&] {
            if (window.geometry() != last) {
                last = window.geometry();
                still.restart();
            }
            return still.elapsed() >= 150;
        },
        2000);
}

struct EventsRig {
    explicit EventsRig(View view = View::stand_in, enginetest::WithStore withStore = enginetest::WithStore::no)
        : rig(view, Timing::manual, withStore)
    {
        rig.front->vaviActive = false;
        events = panelEvents(*rig.controller, pointer, chords, workspace, rig.manual);
        // A window of an earlier test may still hold the focus for a moment; its going would
        // read as this application losing the front while the panel is up.
        (void)QTest::qWaitFor([] { return QGuiApplication::focusWindow() == nullptr; }, 2000);
    }

    // Shows the panel near the pointer, which goes to the middle of the screen first.
    bool show()
    {
        const QPoint middle = QGuiApplication::primaryScreen()->geometry().center();
        if (QProcess::execute(QStringLiteral("xdotool"),
                              {QStringLiteral("mousemove"), QString::number(middle.x()), QString::number(middle.y())}) != 0)
            return false;
        rig.controller->showPanel();
        return rig.controller->panel() && QTest::qWaitForWindowExposed(rig.controller->panel());
    }
    // The panel closed, and whether the focus keeper then handed the front back by itself, as
    // it does after a click outside and not when another window of this application took over.
    std::optional<bool> closedHandingBack()
    {
        if (!QTest::qWaitFor([&] { return !rig.controller->isShown(); }, 3000))
            return std::nullopt;
        const qsizetype before = rig.activator->activated.size();
        rig.manual.advance(1);
        return rig.activator->activated.size() > before;
    }

    ControllerRig rig;
    platform::XInputModifierMonitor pointer;
    platform::FakePasteChords chords;
    platform::FakeWorkspace workspace;
    std::unique_ptr<app::PanelEvents> events;
};

} // namespace paneltest
