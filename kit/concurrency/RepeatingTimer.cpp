#include "kit/concurrency/RepeatingTimer.h"

#include <algorithm>
#include <cmath>

namespace kit {

namespace {

// A coarse Qt timer may fire up to 5 % of its interval early or late.
constexpr double coarseShare = 0.05;

} // namespace

RepeatingTimer::RepeatingTimer(double interval, double tolerance, std::function<void()> tick, QObject *parent)
    : QObject(parent), m_interval(interval), m_tolerance(tolerance), m_timer(this)
{
    const double milliseconds = std::clamp(std::round(interval * 1000.0), 1.0, 2147483647.0);
    m_timer.setInterval(static_cast<int>(milliseconds));
    m_timer.setTimerType(tolerance >= interval * coarseShare ? Qt::CoarseTimer : Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, std::move(tick));
    m_timer.start();
}

} // namespace kit
