#pragma once

#include "core/capture/VaviTargetApp.h"
#include "core/records/Pinboard.h"
#include "kit/concurrency/Scheduler.h"

#include <QObject>
#include <QUuid>

#include <functional>
#include <optional>

namespace app {

// Pastes a pinboard as a stack: the front goes back to the application the library pastes into
// (or, without one, this application's windows step aside), and a moment later the floating
// panel opens with the board's copies on its paste stack, in the board's order; pasting them is
// the panel's business. Main thread only.
class LibraryStackPaste final : public QObject {
    Q_OBJECT
public:
    // The seconds between giving the front away and opening the panel, so the panel opens over
    // the application that will receive the pastes.
    static constexpr double delay = 0.25;

    struct Services {
        // The ids of the board's copies, in the board's order.
        std::function<QList<QUuid>(const QUuid &board)> boardItems;
        std::function<std::optional<vavi::VaviTargetApp>()> target;
        std::function<void()> hideOurWindows;
        std::function<void(const vavi::VaviTargetApp &)> activate;
        // Opens the panel, which empties its paste stack first.
        std::function<void()> showPanel;
        std::function<void(const QUuid &)> addToStack;
        kit::Scheduler &scheduler;
    };

    explicit LibraryStackPaste(Services services, QObject *parent = nullptr);

    // An empty board does nothing: the front stays and the panel does not open.
    void paste(const vavi::Pinboard &board);

private:
    Services m_services;
    // A second paste before the first opened the panel replaces it.
    std::optional<kit::ScheduledWork> m_opening;
};

} // namespace app
