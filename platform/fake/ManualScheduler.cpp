#include "platform/fake/ManualScheduler.h"

#include <algorithm>

namespace platform {

namespace {

// Dates of today are some 7e8 seconds from their reference, where a double keeps about a tenth
// of a microsecond: steps of 1.39 s and 0.01 s need not add up to exactly 1.4 s. Work due within
// a microsecond of the end of a span runs in it.
constexpr double roundingSlack = 1e-6;

} // namespace

kit::ScheduledWork ManualScheduler::schedule(const kit::ScheduledWork::Plan &plan, QObject *context, Work work)
{
    // Owned by the context, so that its end cancels the work as a timer's context does.
    auto *ticket = new kit::ScheduledWork::Ticket(context);
    m_tasks.append(Task{m_clock.now().adding(plan.seconds), m_nextOrder++, ticket, plan, std::move(work)});
    return kit::ScheduledWork(ticket, plan);
}

int ManualScheduler::waiting() const
{
    return static_cast<int>(std::ranges::count_if(m_tasks, [](const Task &task) { return task.isLive(); }));
}

void ManualScheduler::advance(double seconds)
{
    const kit::Date end = m_clock.now().adding(std::max(seconds, 0.0));
    for (;;) {
        m_tasks.removeIf([](const Task &task) { return !task.isLive(); });
        for (Task &task : m_tasks)
            task.due = rearmed(task.due, task.plan.seconds, m_clock.now());
        const auto next = std::min_element(m_tasks.begin(), m_tasks.end(), [](const Task &a, const Task &b) {
            return a.due != b.due ? a.due < b.due : a.order < b.order;
        });
        if (next == m_tasks.end() || next->due > end.adding(roundingSlack))
            break;
        Task task = std::move(*next);
        m_tasks.erase(next);
        if (task.due > m_clock.now())
            m_clock.setNow(task.due);
        if (task.plan.repeats)
            m_tasks.append(
                Task{m_clock.now().adding(task.plan.seconds), m_nextOrder++, task.ticket, task.plan, task.work});
        else
            task.ticket->cancel();
        task.work();
    }
    if (end > m_clock.now())
        m_clock.setNow(end);
}

} // namespace platform
