/*
 * Carries a thumbnail from encoded bytes to waiting callers: `request` queues the caller and
 * starts a read, `decode` hands the bytes to the worker, and `finish` stores the image and answers
 * the waiters. The cache is locked because any thread may peek, but `m_waiting` is not, so
 * `request` belongs on this object's thread.
 */
#include "app/common/pictures/ThumbnailCache.h"

#include "app/common/pictures/ImageDecoding.h"

#include <QMutexLocker>

namespace app {

ThumbnailCache::ThumbnailCache(ThumbnailSource &source, QObject *parent)
    : QObject(parent), m_source(source), m_cache(capacity)
{
}

std::optional<QImage> ThumbnailCache::peek(const QUuid &id) const
{
    const QMutexLocker locker(&m_lock);
    // Copied out under the lock, because a later insert may delete the cached entry.
    if (const QImage *image = m_cache.object(id))
        return *image;
    return std::nullopt;
}

void ThumbnailCache::request(const QUuid &id, QObject *context, Done done)
{
    if (std::optional<QImage> image = peek(id)) {
        done(std::move(image));
        return;
    }
    std::vector<Waiter> &waiters = m_waiting[id];
    waiters.push_back({context, std::move(done)});
    if (waiters.size() > 1)
        return;
    m_source.read(id, this, [this, id](std::optional<QByteArray> bytes) {
        if (!bytes || bytes->isEmpty()) {
            finish(id, std::nullopt);
            return;
        }
        decode(id, std::move(*bytes));
    });
}

void ThumbnailCache::decode(const QUuid &id, QByteArray bytes)
{
    // The worker stops before this object goes, so `this` outlives every decode; an answer
    // queued back to a dead object is dropped with it.
    m_worker.post([this, id, bytes = std::move(bytes)] {
        std::optional<QImage> image = ImageDecoding::decodedImage(bytes);
        QMetaObject::invokeMethod(
            this, [this, id, image = std::move(image)] { finish(id, image); }, Qt::QueuedConnection);
    });
}

void ThumbnailCache::finish(const QUuid &id, std::optional<QImage> image)
{
    if (image) {
        const QMutexLocker locker(&m_lock);
        m_cache.insert(id, new QImage(*image)); // the cache owns its entries
    }
    // Taken out before the callbacks run, so one that asks for the same id again starts a fresh
    // list. The lock is released by now too, as a callback may peek.
    const std::vector<Waiter> waiters = m_waiting.take(id);
    for (const Waiter &waiter : waiters) {
        if (waiter.context)
            waiter.done(image);
    }
}

} // namespace app
