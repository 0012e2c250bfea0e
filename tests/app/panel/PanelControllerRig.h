/*
 * Builds a real panel controller for tests and keeps a record of what it asks for. The constructor
 * sets the frontmost application, picks a scheduler, makes the focus keeper, makes the controller
 * over both, and last plugs in a routing whose callbacks write to the rig's counters and lists. A
 * test then acts through the controller or the engine and reads those fields, the fakes or the
 * stored defaults. Everything the controller works on is owned by the rig, so the order of its
 * members matters.
 */
#pragma once

#include "app/panel/window/KeyPanel.h"
#include "app/panel/window/PanelPlacement.h"
#include "app/panel/window/VaviPanelController.h"
#include "app/common/preview/window/VaviPanelQuickLook.h"
#include "core/models/panel/VaviPanelFocus.h"
#include "kit/files/UserDefaults.h"
#include "kit/concurrency/TimerScheduler.h"
#include "platform/SystemClock.h"
#include "platform/desktop/DesktopEntries.h"
#include "platform/fake/FakeAppActivator.h"
#include "platform/fake/FakeFrontmost.h"
#include "platform/fake/ManualScheduler.h"
#include "tests/core/capture/EngineRig.h"
#include "tests/support/TestEnvironment.h"

#include <QUrl>

#include <memory>

// The panel controller over an engine of fakes, a real focus keeper on a desktop the test
// sets up, private defaults and scratch folders, and a routing that records what it is asked.
namespace paneltest {

// With none the controller gets an empty address, with stand_in a QML file from the test data
// folder, and with real the view from the application's resources.
enum class View { none, stand_in, real };
enum class Timing { manual, real };

inline QUrl standInView()
{
    return QUrl::fromLocalFile(QStringLiteral(PELLMAR_TEST_DATA "/panel/TestPanelView.qml"));
}

struct ControllerRig {
    explicit ControllerRig(View view = View::none, Timing timing = Timing::manual,
                           enginetest::WithStore withStore = enginetest::WithStore::no)
        : engine(withStore)
    {
        front->front = vavi::VaviTargetApp{.pid = 4242, .bundleID = QStringLiteral("org.example.Editor"),
                                           .name = QStringLiteral("Editor")};
        front->running = {4242};
        // The cast gives both branches one type, since the two schedulers are separate classes.
        // With manual, time moves only when the test advances it; with real, the event loop has to
        // run.
        kit::Scheduler &scheduler = timing == Timing::manual ? static_cast<kit::Scheduler &>(manual) : real;
        focus = std::make_unique<vavi::VaviPanelFocus>(front, activator, scheduler);
        // Several callbacks here and in the routing capture this, so the rig must stay at the
        // address where it was built.
        controller = std::make_unique<app::VaviPanelController>(app::VaviPanelController::Services{
            .engine = *engine.engine,
            .focus = *focus,
            .defaults = defaults,
            .entries = entries,
            .houseAppearance = nullptr,
            .scratchRoot = scratch,
            .now = [] { return kit::Date{800'000'000}; },
            .scheduler = scheduler,
            .calendar = vavi::Calendar{},
            .commitLibraryDraft = [this] { ++draftsCommitted; },
            .browserName = {},
            .networkFactory = nullptr,
            .view = view == View::stand_in ? standInView()
                    : view == View::real   ? QUrl(QStringLiteral("qrc:/Pellmar/Panel/VaviPanelView.qml"))
                                           : QUrl(),
        });
        controller->setRouting({
            .installMonitors = [this] { ++installs; },
            .removeMonitors = [this] { ++removals; },
            .performEffect = [this](const vavi::VaviPanelEffect &effect) { effects.append(effect); },
            .updatePasteWatch = [this](bool waiting) { watches.append(waiting); },
        });
    }

    // Goes through the controller's own key and the placement's own parser, so that tests need not
    // know how the corner is written.
    std::optional<QPointF> storedCorner() const
    {
        return app::PanelPlacement::parseStored(defaults.value(QString(app::VaviPanelController::topLeftKey)));
    }

    // One copy from each of `count` applications, so the panel's application menu is long.
    void copyFromApps(int count)
    {
        for (int i = 0; i < count; ++i) {
            const QString id = QStringLiteral("org.example.app%1").arg(i);
            // The name is entered before the copy is made, so that it can already be found when
            // the engine takes the copy in. A count of 2 gives app0 and app1, with the texts "copy
            // 0" and "copy 1".
            engine.names.insert(id, QStringLiteral("Application %1").arg(i));
            engine.copyAndTick(enginetest::textCopy(QStringLiteral("copy %1").arg(i), id));
        }
    }

    // Reads the whole settings, changes the panel part and writes all of it back, so the settings
    // outside the panel keep their values.
    void setPanel(const std::function<void(vavi::VaviPanelSettings &)> &change)
    {
        vavi::VaviSettings settings = engine.engine->settings();
        change(settings.panel);
        engine.engine->setSettings(settings);
    }

    // Members are destroyed in reverse order. The controller is declared last so that it goes
    // first, while the focus keeper, the schedulers and the lists its callbacks write to still
    // exist.
    enginetest::Rig engine;
    std::shared_ptr<platform::FakeFrontmost> front = std::make_shared<platform::FakeFrontmost>();
    std::shared_ptr<platform::FakeAppActivator> activator = std::make_shared<platform::FakeAppActivator>();
    platform::ManualScheduler manual;
    // The application's own scheduler, for the rigs that time on the real event loop.
    platform::SystemClock realClock;
    // Built from the clock above, so it must stay below it.
    kit::TimerScheduler real{realClock};
    std::unique_ptr<vavi::VaviPanelFocus> focus;
    // Comes before the defaults and the scratch path, which are both made from it.
    QString folder = testenv::freshFolder(QStringLiteral("panel"));
    kit::UserDefaults defaults = kit::UserDefaults::atPath(folder + QStringLiteral("/defaults.conf"));
    // Takes the manual scheduler even when the controller runs on real timing.
    platform::DesktopEntries entries{{}, QLocale::c(), platform::DesktopEntries::FirstScan::atOnce, manual};
    QString scratch = folder + QStringLiteral("/Quick Look");
    int draftsCommitted = 0;
    int installs = 0;
    int removals = 0;
    QList<vavi::VaviPanelEffect> effects;
    QList<bool> watches;
    std::unique_ptr<app::VaviPanelController> controller;
};

} // namespace paneltest
