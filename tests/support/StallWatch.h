#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>
#include <chrono>

namespace testenv {

// The longest time the UI thread went without turning its event loop while it was watched: a
// timer on that thread is due every few milliseconds, and the widest gap between its ticks is
// the longest stall.
class StallWatch {
public:
    StallWatch()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            m_longest = std::max(m_longest, m_sinceTick.restart());
        });
        m_sinceTick.start();
        m_timer.start();
    }
    std::chrono::milliseconds longest() const { return std::chrono::milliseconds(std::max(m_longest, m_sinceTick.elapsed())); }

private:
    QTimer m_timer;
    QElapsedTimer m_sinceTick;
    qint64 m_longest = 0;
};

} // namespace testenv
