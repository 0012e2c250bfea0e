#pragma once

#include "app/library/window/LibraryWindowController.h"
#include "platform/UnavailableShareService.h"
#include "platform/fake/FakeWorkspace.h"
#include "tests/app/library/window/FakeFloatingPanel.h"
#include "tests/app/library/window/FakeLibraryDesktop.h"
#include "tests/app/library/window/FakeLibraryHost.h"

#include <QQmlEngine>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <utility>

#include <unistd.h>

namespace librarytest {

// What a test or a benchmark makes the library window over besides its engine, all fakes: a
// desktop with nothing in front, a panel that is not shown, an application that hands out the
// QML engine it is given, a workspace that records what it opens, and no sharing. What the
// window asks of the desktop, the panel and the application is recorded into `calls`, in
// order. Must outlive the controller.
struct WindowParts {
    explicit WindowParts(std::function<QQmlEngine &()> qmlEngine) : host(calls, std::move(qmlEngine)) {}

    // The window's services over these parts and `engine`, with its real view; the preview's
    // scratch files go below `folder`. A test changes on the result what it watches.
    app::LibraryWindowController::Services services(vavi::VaviEngine &engine, std::shared_ptr<kit::Clock> clock,
                                                    kit::Scheduler &scheduler, kit::UserDefaults &defaults,
                                                    const QString &folder)
    {
        return app::LibraryWindowController::Services{
            .engine = engine,
            .defaults = defaults,
            .scheduler = scheduler,
            .clock = std::move(clock),
            .workspace = workspace,
            .sharing = sharing,
            .scratchRoot = folder + QStringLiteral("/Quick Look"),
            .ownPID = static_cast<qint32>(::getpid()),
            .desktop = &desktop,
            .panel = &panel,
            .host = &host,
        };
    }

    QStringList calls;
    FakeLibraryDesktop desktop{calls};
    FakeFloatingPanel panel{calls};
    FakeLibraryHost host;
    platform::FakeWorkspace workspace;
    platform::UnavailableShareService sharing;
};

} // namespace librarytest
