#include "platform/fake/ManualScheduler.h"

#include <algorithm>

namespace platform {

void ManualScheduler::after(double seconds, QObject *context, std::function<void()> work)
{
    m_tasks.append(Task{m_clock.now().adding(std::max(seconds, 0.0)), m_nextOrder++, context, std::move(work)});
}

void ManualScheduler::advance(double seconds)
{
    const kit::Date end = m_clock.now().adding(seconds);
    for (;;) {
        const auto next = std::min_element(m_tasks.begin(), m_tasks.end(), [](const Task &a, const Task &b) {
            return a.due != b.due ? a.due < b.due : a.order < b.order;
        });
        if (next == m_tasks.end() || next->due > end)
            break;
        Task task = std::move(*next);
        m_tasks.erase(next);
        if (task.due > m_clock.now())
            m_clock.setNow(task.due);
        // A context that was destroyed cancels its work, as a timer's context does.
        if (task.context)
            task.work();
    }
    if (end > m_clock.now())
        m_clock.setNow(end);
}

} // namespace platform
