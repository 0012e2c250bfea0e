#pragma once

#include "app/library/window/LibraryWindowController.h"

#include <QQmlEngine>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

#include <unistd.h>

namespace librarytest {

// What a test makes the library window over; every reference must outlive the controller.
struct WindowParts {
    vavi::VaviEngine &engine;
    std::shared_ptr<kit::Clock> clock;
    kit::Scheduler &scheduler;
    kit::UserDefaults &defaults;
    std::function<QQmlEngine &()> qmlEngine;
    platform::Workspace &workspace;
    platform::ShareService &sharing;
    // The preview's scratch files go below it.
    QString folder;
};

// The library window's services over `parts` with its real view and none of the rest of the
// application: no panel, menu, front application or other window. A test sets the hooks it
// watches on the result.
inline app::LibraryWindowController::Services windowServices(const WindowParts &parts)
{
    return app::LibraryWindowController::Services{
        .engine = parts.engine,
        .defaults = parts.defaults,
        .scheduler = parts.scheduler,
        .clock = parts.clock,
        .calendar = vavi::Calendar{},
        .qmlEngine = parts.qmlEngine,
        .appearance = nullptr,
        .mainMenu = {},
        .frontmost = {},
        .ownPID = static_cast<qint32>(::getpid()),
        .watchActivations = {},
        .panelShown = {},
        .hidePanelForVavi = {},
        .showPanel = {},
        .addToStack = {},
        .activate = {},
        .hideOurWindows = {},
        .workspace = parts.workspace,
        .sharing = parts.sharing,
        .showSettings = {},
        .adopt = {},
        .scratchRoot = parts.folder + QStringLiteral("/Quick Look"),
        .view = QUrl(QStringLiteral("qrc:/Pellmar/Library/LibraryWindow.qml")),
        .pictures = {},
        .browserName = {},
    };
}

} // namespace librarytest
