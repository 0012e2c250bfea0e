#pragma once

#include "app/panel/window/KeyPanel.h"
#include "app/panel/window/PanelEvents.h"
#include "tests/app/panel/PanelEventsRig.h"
#include "app/panel/window/VaviPanelController.h"
#include "kit/files/UserDefaults.h"
#include "core/models/panel/VaviPanelFocus.h"
#include "kit/concurrency/TimerScheduler.h"
#include "kit/house/HouseAppearance.h"
#include "platform/SystemClock.h"
#include "platform/desktop/DesktopEntries.h"
#include "platform/fake/FakeAppActivator.h"
#include "platform/fake/FakeFrontmost.h"
#include "platform/fake/FakeModifierMonitor.h"
#include "platform/fake/FakePasteChords.h"
#include "platform/fake/FakeWorkspace.h"
#include "platform/fake/FakeSystemScheme.h"
#include "platform/fake/ManualScheduler.h"
#include "tests/app/settings/window/SettingsWindowsRig.h"
#include "tests/core/capture/EngineRig.h"
#include "tests/support/TestEnvironment.h"

#include <QQmlEngine>

#include <QString>

#include <memory>

namespace drawntest {

// The desktop's colour scheme as the portal hands it to the application: the windows follow it.
struct DesktopScheme {
    DesktopScheme()
    {
        auto made = std::make_unique<platform::FakeSystemScheme>();
        system = made.get();
        appearance = std::make_unique<kit::HouseAppearance>(std::move(made));
    }
    void set(bool dark) { system->set(dark ? kit::HouseScheme::dark : kit::HouseScheme::light); }

    platform::FakeSystemScheme *system = nullptr;
    std::unique_ptr<kit::HouseAppearance> appearance;
};

// The library and settings windows over one engine and one QML engine, with their real views,
// the main menu's bar and the desktop's colour scheme, as the application makes them.
struct DrawnWindowsRig {
    DesktopScheme scheme;
    settingstest::SettingsWindowsRig windows{{.settingsView = QUrl(QStringLiteral("qrc:/Pellmar/Settings/SettingsWindow.qml")),
                                              .appearance = scheme.appearance.get()}};
};

// The floating panel with its real view over an engine of fakes, the desktop's colour scheme
// and the application's own timers, in front of an editor that has the focus; its keys, clicks
// and effects handled as the application handles them, over fakes of the desktop.
struct DrawnPanelRig {
    DrawnPanelRig()
    {
        front->front = vavi::VaviTargetApp{.pid = 4242, .bundleID = QStringLiteral("org.gnome.TextEditor"),
                                           .name = QStringLiteral("Text Editor")};
        front->running = {4242};
        focus = std::make_unique<vavi::VaviPanelFocus>(front, activator, timers);
        controller = std::make_unique<app::VaviPanelController>(app::VaviPanelController::Services{
            .engine = *engine.engine,
            .focus = *focus,
            .defaults = defaults,
            .entries = entries,
            .houseAppearance = scheme.appearance.get(),
            .scratchRoot = folder + QStringLiteral("/previews"),
            .now = [] { return kit::Date{800'000'000}; },
            .scheduler = timers,
            .calendar = vavi::Calendar{},
            .commitLibraryDraft = {},
            .browserName = {},
            .networkFactory = nullptr,
        });
        events = paneltest::panelEvents(*controller, pointer, chords, workspace, timers);
    }

    QString folder = testenv::freshFolder(QStringLiteral("drawn-panel"));
    enginetest::Rig engine{enginetest::WithStore::no, enginetest::WithPins::no, nullptr, folder + QStringLiteral("/engine")};
    std::shared_ptr<platform::FakeFrontmost> front = std::make_shared<platform::FakeFrontmost>();
    std::shared_ptr<platform::FakeAppActivator> activator = std::make_shared<platform::FakeAppActivator>();
    platform::SystemClock clock;
    kit::TimerScheduler timers{clock};
    platform::ManualScheduler scanner;
    std::unique_ptr<vavi::VaviPanelFocus> focus;
    kit::UserDefaults defaults = kit::UserDefaults::atPath(folder + QStringLiteral("/defaults.conf"));
    platform::DesktopEntries entries{{}, QLocale::c(), platform::DesktopEntries::FirstScan::atOnce, scanner};
    DesktopScheme scheme;
    std::unique_ptr<app::VaviPanelController> controller;
    platform::FakeModifierMonitor pointer;
    platform::FakePasteChords chords;
    platform::FakeWorkspace workspace;
    std::unique_ptr<app::PanelEvents> events;
};

// A copy of every kind the windows draw apart, each from an application of its own, with a
// long title and a long pinboard name among them: what the tour selects one after another.
void copyEveryKind(enginetest::Rig &rig, const QString &folder);

} // namespace drawntest
