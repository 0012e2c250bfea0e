#pragma once

#include "core/capture/VaviSchedule.h"

#include <QList>

#include <algorithm>
#include <functional>
#include <utility>

namespace platform {

// A delayed-call function a test advances by hand: actions run in the order of their due time
// (then of scheduling) when `advance` passes it.
class ManualSchedule {
public:
    vavi::VaviSchedule function()
    {
        return [this](double seconds, std::function<void()> action) {
            m_pending.append({m_now + seconds, m_sequence++, std::move(action)});
        };
    }

    // Lets `seconds` pass, running what falls due, including what those actions schedule.
    void advance(double seconds)
    {
        const double until = m_now + seconds;
        while (true) {
            const auto next = std::min_element(m_pending.begin(), m_pending.end(), [](const Pending &a, const Pending &b) {
                return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
            });
            if (next == m_pending.end() || next->due > until)
                break;
            Pending due = std::move(*next);
            m_pending.erase(next);
            m_now = due.due;
            due.action();
        }
        m_now = until;
    }

    // Actions scheduled that have not run yet.
    qsizetype pendingCount() const { return m_pending.size(); }
    double now() const { return m_now; }

private:
    struct Pending {
        double due = 0;
        quint64 sequence = 0;
        std::function<void()> action;
    };
    QList<Pending> m_pending;
    double m_now = 0;
    quint64 m_sequence = 0;
};

} // namespace platform
