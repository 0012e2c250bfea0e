#pragma once

#include "kit/concurrency/Scheduler.h"

#include <QObject>

namespace vavi {
class VaviPanelModel;
}

namespace app {

// Clears a fading notice of the panel model a while after it was posted. Every new notice
// number that fades gets its own delayed clear of that number; the model clears only while the
// number is still the current one and still fades, so a newer notice is never cut short and a
// notice that stays is never touched. Delayed clears of a fade that is gone do nothing. Main
// thread only; the model must outlive it.
class NoticeFade final : public QObject {
    Q_OBJECT
public:
    // Seconds from the notice to its clearing.
    static constexpr double delay = 1.6;

    // Delays through `scheduler` (the application's, a hand-moved one in tests); without one no
    // notice is cleared.
    NoticeFade(vavi::VaviPanelModel &model, kit::Scheduler *scheduler, QObject *parent = nullptr);

private:
    void noticeNumberChanged();

    vavi::VaviPanelModel &m_model;
    kit::Scheduler *m_scheduler;
    int m_lastNumber;
};

} // namespace app
