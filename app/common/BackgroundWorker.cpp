#include "app/common/BackgroundWorker.h"

#include <sys/resource.h>
#include <unistd.h>

namespace app {

namespace {

// Qt gives a thread of the ordinary scheduling class no lower priority than the UI's on Linux:
// only its idle priority means anything there, and that one starves the thread on a busy
// machine. A niceness makes the thread yield to the UI thread while both want a core, as the
// panel's first show does with its thumbnails and icons being read beside it, and still run
// soon on a machine kept busy by others.
constexpr int backgroundNiceness = 10;

} // namespace

BackgroundWorker::BackgroundWorker(const QString &name, QThread::Priority priority)
    : m_context(std::make_unique<QObject>())
{
    m_thread.setObjectName(name);
    m_context->moveToThread(&m_thread);
    m_thread.start(priority);
    // Posted first, so it runs before any work does. A failure leaves the thread as it was.
    if (priority < QThread::NormalPriority)
        post([] { (void)::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), backgroundNiceness); });
}

BackgroundWorker::~BackgroundWorker()
{
    m_thread.quit();
    m_thread.wait();
}

void BackgroundWorker::post(std::function<void()> work)
{
    QMetaObject::invokeMethod(m_context.get(), std::move(work), Qt::QueuedConnection);
}

} // namespace app
