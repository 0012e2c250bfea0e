#include "core/capture/VaviTimerScheduler.h"

#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace vavi {

void VaviTimerScheduler::after(double seconds, QObject *context, std::function<void()> work)
{
    // A delay that is not a finite positive number runs at the next turn of the event loop
    // rather than overflowing the timer's milliseconds.
    const double clamped = std::isfinite(seconds) ? std::clamp(seconds, 0.0, 86400.0) : 0.0;
    const auto delay = std::chrono::milliseconds(static_cast<qint64>(std::llround(clamped * 1000)));
    QTimer::singleShot(delay, context, std::move(work));
}

} // namespace vavi
