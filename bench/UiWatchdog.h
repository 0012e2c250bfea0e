#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>
#include <ctime>

namespace enginebench {

// The longest time between two ticks of a timer that asks to run every millisecond, and the
// most processor time the UI thread spent between two ticks. On a busy machine the first also
// counts the time other processes held the processor; the second is the UI thread's own work
// (page faults included), which is what the code measured answers for.
class UiWatchdog {
public:
    UiWatchdog()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            m_longest = std::max(m_longest, m_sinceTick.restart());
            const qint64 cpu = threadCpuNanoseconds();
            m_longestBusy = std::max(m_longestBusy, cpu - m_cpuAtTick);
            m_cpuAtTick = cpu;
        });
        m_sinceTick.start();
        m_cpuAtTick = threadCpuNanoseconds();
        m_timer.start();
    }
    qint64 longestMilliseconds() const { return m_longest; }
    double longestBusyMilliseconds() const { return static_cast<double>(m_longestBusy) / 1e6; }
    // Starts a new span: the longest gap counts from here.
    void restart()
    {
        m_longest = 0;
        m_longestBusy = 0;
        m_sinceTick.restart();
        m_cpuAtTick = threadCpuNanoseconds();
    }

private:
    static qint64 threadCpuNanoseconds()
    {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return static_cast<qint64>(now.tv_sec) * 1000000000 + now.tv_nsec;
    }

    QTimer m_timer;
    QElapsedTimer m_sinceTick;
    qint64 m_longest = 0;
    qint64 m_cpuAtTick = 0;
    qint64 m_longestBusy = 0;
};

} // namespace enginebench
