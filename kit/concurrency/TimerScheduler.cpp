#include "kit/concurrency/TimerScheduler.h"

#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>

namespace kit {

namespace {

// A coarse Qt timer may fire up to 5 % of its interval early or late.
constexpr double coarseShare = 0.05;

// One piece of work: its timer, and the wall-clock date it is due at.
class TimerTicket final : public ScheduledWork::Ticket {
public:
    TimerTicket(QObject *context, const Clock &clock, double slice, const ScheduledWork::Plan &plan,
                Scheduler::Work work)
        : Ticket(context), m_clock(clock), m_slice(slice), m_plan(plan),
          m_work(std::make_shared<const Scheduler::Work>(std::move(work))), m_due(clock.now().adding(plan.seconds)),
          m_timer(this)
    {
        // Repeating work keeps one repeating timer: a poll that runs twice a second for the life
        // of the program then costs its wake-up and its work, not a timer taken down and set up
        // again each time.
        m_timer.setSingleShot(!plan.repeats);
        m_timer.setTimerType(TimerScheduler::timerType(plan));
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { wake(); });
        arm(plan.seconds);
    }

protected:
    void stopped() override { m_timer.stop(); }

private:
    void arm(double seconds)
    {
        // Rounded up: a timer that fired a little before the due date would only be re-armed.
        const double milliseconds = std::ceil(std::clamp(seconds, 0.0, m_slice) * 1000.0);
        const std::chrono::milliseconds interval(static_cast<qint64>(milliseconds));
        // A repeating timer already running at this pace fires when the work is due next.
        if (!m_timer.isSingleShot() && m_timer.isActive() && m_timer.intervalAsDuration() == interval)
            return;
        m_timer.start(interval);
    }

    void wake()
    {
        const Date now = m_clock.now();
        m_due = Scheduler::rearmed(m_due, m_plan.seconds, now);
        // A coarse timer fires up to 5 % of its interval early. Re-arming for the few
        // milliseconds left would wake the process a second time for every run of a poll, so
        // work that early runs now, which its tolerance allows.
        if (now.adding(earlyAllowance()) < m_due) {
            arm(m_due.secondsSince(now));
            return;
        }
        if (m_plan.repeats) {
            m_due = now.adding(m_plan.seconds);
            arm(m_plan.seconds);
        } else {
            cancel();
        }
        // Held by a second owner while it runs: the work may end its context, and this ticket
        // with it.
        const std::shared_ptr<const Scheduler::Work> work = m_work;
        (*work)();
    }

    double earlyAllowance() const
    {
        if (TimerScheduler::timerType(m_plan) != Qt::CoarseTimer)
            return 0;
        return std::min(m_plan.tolerance, m_plan.seconds * coarseShare);
    }

    const Clock &m_clock;
    double m_slice;
    ScheduledWork::Plan m_plan;
    std::shared_ptr<const Scheduler::Work> m_work;
    Date m_due;
    QTimer m_timer;
};

} // namespace

Qt::TimerType TimerScheduler::timerType(const ScheduledWork::Plan &plan)
{
    return plan.tolerance >= plan.seconds * coarseShare && plan.tolerance > 0 ? Qt::CoarseTimer : Qt::PreciseTimer;
}

ScheduledWork TimerScheduler::schedule(const ScheduledWork::Plan &plan, QObject *context, Work work)
{
    // Owned by the context, so the work ends with it; the handle only points at it.
    auto *ticket = new TimerTicket(context, m_clock, m_slice, plan, std::move(work));
    return ScheduledWork(ticket, plan);
}

} // namespace kit
