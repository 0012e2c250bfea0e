#include "app/library/list/LibraryFileSizes.h"

#include <QFile>
#include <QMetaObject>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include <sys/stat.h>

namespace app {

// The queue between the UI thread and the measuring thread. The thread is detached: a call to
// `lstat` on a mount that stopped answering may never return, and waiting for it when the
// window's owner goes would hang the application's quit. The owner therefore only cuts the
// link (`receiver` null) under the lock, and the thread ends at its next turn.
struct LibraryFileSizes::Worker {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<QString> paths;
    LibraryFileSizes *receiver = nullptr;
    bool running = false;

    static void run(const std::shared_ptr<Worker> &self)
    {
        for (;;) {
            QString path;
            {
                std::unique_lock lock(self->mutex);
                self->wake.wait(lock, [&] { return !self->paths.empty() || !self->receiver; });
                if (!self->receiver)
                    return;
                path = self->paths.front();
                self->paths.pop_front();
            }
            const std::optional<qint64> size = measure(path);
            // Posted under the lock, so the receiver is alive when the call is queued; a queued
            // call to an object destroyed later is dropped by Qt.
            std::unique_lock lock(self->mutex);
            if (!self->receiver)
                return;
            LibraryFileSizes *receiver = self->receiver;
            QMetaObject::invokeMethod(
                receiver, [receiver, path, size] { receiver->store(path, size); }, Qt::QueuedConnection);
        }
    }
};

LibraryFileSizes::LibraryFileSizes(QObject *parent) : QObject(parent), m_worker(std::make_shared<Worker>())
{
    m_worker->receiver = this;
}

LibraryFileSizes::~LibraryFileSizes()
{
    {
        std::unique_lock lock(m_worker->mutex);
        m_worker->receiver = nullptr;
        m_worker->paths.clear();
    }
    m_worker->wake.notify_all();
}

std::optional<qint64> LibraryFileSizes::measure(const QString &path)
{
    struct stat attributes {};
    if (::lstat(QFile::encodeName(path).constData(), &attributes) != 0)
        return std::nullopt;
    if (S_ISDIR(attributes.st_mode))
        return std::nullopt;
    return static_cast<qint64>(attributes.st_size);
}

std::optional<qint64> LibraryFileSizes::size(const vavi::VaviItem &item)
{
    if (item.kind != vavi::VaviKind::file || !item.filePaths || item.filePaths->size() != 1)
        return std::nullopt;
    const QString &path = item.filePaths->constFirst();
    const auto found = m_cache.constFind(path);
    if (found != m_cache.constEnd())
        return *found;
    if (m_pending.contains(path))
        return std::nullopt;
    m_pending.insert(path);
    bool start = false;
    {
        std::unique_lock lock(m_worker->mutex);
        m_worker->paths.push_back(path);
        start = !std::exchange(m_worker->running, true);
    }
    if (start)
        std::thread(&Worker::run, m_worker).detach();
    else
        m_worker->wake.notify_one();
    return std::nullopt;
}

void LibraryFileSizes::store(const QString &path, std::optional<qint64> size)
{
    m_pending.remove(path);
    m_cache.insert(path, size);
    Q_EMIT sizeKnown(path);
}

} // namespace app
