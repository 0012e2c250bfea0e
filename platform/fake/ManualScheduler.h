#pragma once

#include "core/capture/VaviScheduler.h"
#include "platform/fake/FakeClock.h"

#include <QList>
#include <QPointer>

namespace platform {

// A scheduler that runs nothing until the test moves time on. `advance` moves the fake clock
// step by step to each piece of work that falls due and runs it, in the order of its due time
// (ties in the order scheduled), so work scheduled by work also runs when it falls within
// the span.
class ManualScheduler final : public vavi::VaviScheduler {
public:
    explicit ManualScheduler(FakeClock &clock) : m_clock(clock) {}

    void after(double seconds, QObject *context, std::function<void()> work) override;

    // Moves the clock `seconds` on, running what falls due on the way.
    void advance(double seconds);
    // Runs what is due now without moving the clock.
    void runDue() { advance(0); }

    int waiting() const { return static_cast<int>(m_tasks.size()); }

private:
    struct Task {
        kit::Date due;
        quint64 order = 0;
        QPointer<QObject> context;
        std::function<void()> work;
    };

    FakeClock &m_clock;
    QList<Task> m_tasks;
    quint64 m_nextOrder = 0;
};

} // namespace platform
