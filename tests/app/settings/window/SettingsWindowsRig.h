#pragma once

#include "app/library/window/LibraryWindowController.h"
#include "app/settings/window/SettingsWindowController.h"
#include "app/shell/VaviMainMenu.h"

#include "core/models/library/VaviLibraryViewModel.h"
#include "kit/files/UserDefaults.h"
#include "platform/fake/FakeLoginItem.h"
#include "platform/fake/FakeWorkspace.h"
#include "platform/fake/ManualScheduler.h"
#include "tests/app/library/window/LibraryWindowParts.h"
#include "tests/core/capture/EngineRig.h"
#include "tests/support/TestEnvironment.h"

#include <QQmlEngine>
#include <QStringList>
#include <QUrl>

#include <memory>

namespace settingstest {

// The library and settings windows over one engine and one QML engine, on the test's X server
// with a window manager; the main menu's "Settings…" opens the settings window, as the
// application wires it. Made again on the same folder and keys, it is the application
// launched again: the windows' frames and, with a store, the sealed history are read back.
struct SettingsWindowsRig {
    struct Launch {
        // Empty: a fresh one.
        QString folder;
        enginetest::WithStore store = enginetest::WithStore::no;
        // The key the sealed history was made with; none makes one.
        std::shared_ptr<platform::ScriptedKeyStore> keys;
        // The settings window's view; empty builds the bare window.
        QUrl settingsView;
        // The desktop's colour scheme both windows follow; none draws them light.
        kit::HouseAppearance *appearance = nullptr;
    };

    SettingsWindowsRig() : SettingsWindowsRig(Launch{}) {}
    explicit SettingsWindowsRig(Launch launch)
        : folder(launch.folder.isEmpty() ? testenv::freshFolder(QStringLiteral("windows")) : launch.folder),
          engine(launch.store, enginetest::WithPins::no, launch.keys, folder + QStringLiteral("/engine"))
    {
        settings = std::make_unique<app::SettingsWindowController>(app::SettingsWindowController::Services{
            .defaults = defaults,
            .qmlEngine = [this]() -> QQmlEngine & { return qml; },
            .appearance = launch.appearance,
            .engine = engine.engine.get(),
            .mainMenu = [this] { return &menu; },
            .makeContext = [this] {
                return std::make_unique<app::SettingsContext>(app::SettingsContext::Services{
                    .library = &library->model(),
                    .version = QStringLiteral("1.0"),
                    .loginItem = loginItem,
                    .workspace = workspace,
                });
            },
            .panelShown = [this] { return panelShown; },
            .hidePanelForVavi = [this] {
                panelShown = false;
                steps.append(QStringLiteral("hide panel"));
            },
            .adopt = [this](QWindow &) { steps.append(QStringLiteral("settings")); },
            .view = launch.settingsView,
        });
        app::LibraryWindowController::Services services =
            libraryParts.services(*engine.engine, engine.clock, scheduler, defaults, folder);
        services.appearance = launch.appearance;
        libraryParts.host.menu = &menu;
        libraryParts.host.settingsAsked = [this] { settings->show(); };
        library = std::make_unique<app::LibraryWindowController>(std::move(services));
    }

    QString folder;
    enginetest::Rig engine;
    platform::ManualScheduler scheduler;
    kit::UserDefaults defaults = kit::UserDefaults::atPath(folder + QStringLiteral("/defaults.conf"));
    QQmlEngine qml;
    platform::FakeWorkspace workspace;
    platform::FakeLoginItem loginItem;
    bool panelShown = false;
    QStringList steps;
    std::unique_ptr<app::SettingsWindowController> settings;
    app::VaviMainMenu menu{app::VaviMainMenu::UpdatesItem::absent,
                           {{app::MenuAction::settings, [this] { settings->show(); }}}};
    librarytest::WindowParts libraryParts{[this]() -> QQmlEngine & { return qml; }};
    std::unique_ptr<app::LibraryWindowController> library;
};

} // namespace settingstest
