#pragma once

#include <QObject>
#include <QPointer>

namespace kit {

// The handle of work a Scheduler runs later. Destroying the handle or calling `cancel` stops the
// work; so does the end of the context the work was bound to. A caller that wants the work to run
// on its own, ending only with its context (or, for a one-shot, once it has run), says so with
// `detach`. Move-only, used on the context's thread.
class ScheduledWork {
public:
    // What was asked for: a delay or period in seconds, how late a run may come so wake-ups can
    // be bundled, and whether the work repeats.
    struct Plan {
        double seconds = 0;
        double tolerance = 0;
        bool repeats = false;

        friend bool operator==(const Plan &, const Plan &) = default;
    };

    // The scheduler's record of one piece of work, a child of its context so that it ends with
    // it. A scheduler derives from it to keep its own timer; `stopped` is where it stops that.
    class Ticket : public QObject {
    public:
        explicit Ticket(QObject *context) : QObject(context) {}

        bool isCancelled() const { return m_cancelled; }
        // Stops the work for good. The ticket itself goes at the next turn of its thread's event
        // loop, not at once, since the work may be the one cancelling it.
        void cancel();

    protected:
        virtual void stopped() {}

    private:
        bool m_cancelled = false;
    };

    ScheduledWork() = default;
    ScheduledWork(Ticket *ticket, Plan plan) : m_ticket(ticket), m_plan(plan) {}
    ScheduledWork(ScheduledWork &&other) noexcept;
    ScheduledWork &operator=(ScheduledWork &&other) noexcept;
    ScheduledWork(const ScheduledWork &) = delete;
    ScheduledWork &operator=(const ScheduledWork &) = delete;
    ~ScheduledWork() { cancel(); }

    // False once the work was cancelled, its context went, or a one-shot has run.
    bool isActive() const { return m_ticket && !m_ticket->isCancelled(); }
    const Plan &plan() const { return m_plan; }
    double seconds() const { return m_plan.seconds; }
    double tolerance() const { return m_plan.tolerance; }

    void cancel();
    // Lets the work go on without this handle: it ends with its context, a one-shot once it ran.
    void detach() { m_ticket.clear(); }

private:
    QPointer<Ticket> m_ticket;
    Plan m_plan;
};

} // namespace kit
