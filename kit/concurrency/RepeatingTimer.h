#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

namespace kit {

// A timer that fires every `interval` seconds until stopped or destroyed. The tolerance says how
// late a tick may come so the system can bundle wake-ups; Qt offers two grades of that, and the
// timer takes the coarse one whenever the tolerance allows it.
class RepeatingTimer final : public QObject {
    Q_OBJECT
public:
    RepeatingTimer(double interval, double tolerance, std::function<void()> tick, QObject *parent = nullptr);

    double interval() const { return m_interval; }
    double tolerance() const { return m_tolerance; }
    bool isActive() const { return m_timer.isActive(); }
    Qt::TimerType timerType() const { return m_timer.timerType(); }

    void stop() { m_timer.stop(); }
    // Starts again; the next tick comes one interval from now.
    void start() { m_timer.start(); }

private:
    double m_interval;
    double m_tolerance;
    QTimer m_timer;
};

} // namespace kit
