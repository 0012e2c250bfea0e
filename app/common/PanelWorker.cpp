/*
 * Runs posted work in order on one thread by queuing each call to an object moved there.
 */
#include "app/common/PanelWorker.h"

namespace app {

PanelWorker::PanelWorker(const QString &name, QThread::Priority priority)
    : m_context(std::make_unique<QObject>())
{
    m_thread.setObjectName(name);
    m_context->moveToThread(&m_thread);
    m_thread.start(priority);
}

PanelWorker::~PanelWorker()
{
    // Ends the event loop only after the running call returns, so the wait can last that long.
    m_thread.quit();
    m_thread.wait();
}

void PanelWorker::post(std::function<void()> work)
{
    QMetaObject::invokeMethod(m_context.get(), std::move(work), Qt::QueuedConnection);
}

} // namespace app
