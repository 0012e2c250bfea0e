#pragma once

#include "kit/concurrency/Scheduler.h"
#include "platform/fake/FakeClock.h"

#include <QList>
#include <QPointer>

#include <memory>

namespace platform {

// A scheduler that runs nothing until the test moves time on. `advance` moves the fake clock
// step by step to each piece of work that falls due and runs it, in the order of its due time
// (ties in the order scheduled), so work scheduled by work also runs when it falls within the
// span, and repeating work runs again each period. A test that sets the clock itself sees the
// work re-armed as the real scheduler does when it next looks.
class ManualScheduler final : public kit::Scheduler {
public:
    explicit ManualScheduler(FakeClock &clock) : m_clock(clock) {}
    // With a clock of its own, for work whose code reads no clock.
    ManualScheduler() : m_ownClock(std::make_unique<FakeClock>()), m_clock(*m_ownClock) {}

    // Moves the clock `seconds` on, running what falls due on the way.
    void advance(double seconds);
    // Runs what is due now without moving the clock.
    void runDue() { advance(0); }

    // Work still to run: neither cancelled nor ended with its context.
    int waiting() const;

protected:
    kit::ScheduledWork schedule(const kit::ScheduledWork::Plan &plan, QObject *context, Work work) override;

private:
    struct Task {
        kit::Date due;
        quint64 order = 0;
        QPointer<kit::ScheduledWork::Ticket> ticket;
        kit::ScheduledWork::Plan plan;
        Work work;

        bool isLive() const { return ticket && !ticket->isCancelled(); }
    };

    std::unique_ptr<FakeClock> m_ownClock;
    FakeClock &m_clock;
    QList<Task> m_tasks;
    quint64 m_nextOrder = 0;
};

} // namespace platform
