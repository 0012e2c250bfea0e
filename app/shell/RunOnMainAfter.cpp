#include "app/shell/RunOnMainAfter.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <chrono>
#include <cmath>
#include <limits>

namespace app {

namespace {

std::chrono::milliseconds delayOf(double seconds)
{
    if (!(seconds > 0)) // also not-a-number
        return std::chrono::milliseconds(0);
    // QTimer counts in int milliseconds; a longer wait is as good as forever here.
    const double milliseconds = std::min(std::round(seconds * 1000), double(std::numeric_limits<int>::max()));
    return std::chrono::milliseconds(static_cast<qint64>(milliseconds));
}

} // namespace

void runOnMainAfter(double seconds, std::function<void()> action)
{
    QCoreApplication *application = QCoreApplication::instance();
    if (!application || !action)
        return;
    const std::chrono::milliseconds delay = delayOf(seconds);
    auto start = [application, delay, action = std::move(action)] {
        QTimer::singleShot(delay, application, [action] {
            Q_ASSERT(QThread::currentThread() == QCoreApplication::instance()->thread());
            action();
        });
    };
    // A timer belongs to the thread that starts it; the main thread's is started there.
    if (QThread::currentThread() == application->thread())
        start();
    else
        QMetaObject::invokeMethod(application, std::move(start), Qt::QueuedConnection);
}

vavi::VaviSchedule mainSchedule()
{
    return [](double seconds, std::function<void()> action) { runOnMainAfter(seconds, std::move(action)); };
}

} // namespace app
