#pragma once

#include "kit/concurrency/ScheduledWork.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace kit {
class Scheduler;
}

namespace vavi {
class VaviLibraryViewModel;
}

namespace app {

// Clears the library's notice 2.4 s after each new text, for as long as it lives: the detail
// pane's actions row makes one and drops it with the row. A notice that replaces another waits
// its own 2.4 s; the same text set again does not restart the wait; a timer that goes (another
// copy shown) cancels its wait without clearing, and the next one waits afresh for the notice
// that is showing. Main thread only; the view model and scheduler outlive it.
class NoticeTimer final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the detail pane for its actions row")

public:
    static constexpr double shownFor = 2.4;

    NoticeTimer(vavi::VaviLibraryViewModel &model, kit::Scheduler &scheduler, QObject *parent = nullptr);

    bool isWaiting() const { return m_wait.isActive(); }

private:
    void follow();

    QPointer<vavi::VaviLibraryViewModel> m_model;
    kit::Scheduler &m_scheduler;
    std::optional<QString> m_followed;
    kit::ScheduledWork m_wait;
};

} // namespace app
