#pragma once

#include "app/common/pictures/ThumbnailSource.h"
#include "kit/concurrency/Worker.h"

#include <QCache>
#include <QHash>
#include <QImage>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QUuid>

#include <functional>
#include <optional>
#include <vector>

namespace app {

// The decoded thumbnails of copies, shared by every view that shows one. At most `capacity`
// stay decoded; a dropped one is read and decoded again when next asked for. Reads go to the
// source, decoding to a worker thread, so the UI thread only ever looks the cache up.
class ThumbnailCache final : public QObject {
    Q_OBJECT
public:
    static constexpr int capacity = 400;
    using Done = std::function<void(std::optional<QImage>)>;

    explicit ThumbnailCache(ThumbnailSource &source, QObject *parent = nullptr);

    // The thumbnail if it is decoded already; loads nothing. Any thread.
    std::optional<QImage> peek(const QUuid &id) const;

    // The thumbnail of `id`: a decoded one answers at once; otherwise it is read and decoded
    // and `done` runs later on this object's thread, unless `context` is gone by then. A
    // failure answers nothing and keeps nothing, so the next request tries again. Requests for
    // an id already on its way share that one read.
    void request(const QUuid &id, QObject *context, Done done);

private:
    struct Waiter {
        QPointer<QObject> context;
        Done done;
    };

    void decode(const QUuid &id, QByteArray bytes);
    void finish(const QUuid &id, std::optional<QImage> image);

    ThumbnailSource &m_source;
    mutable QMutex m_lock; // guards m_cache: peeks may come from any thread
    QCache<QUuid, QImage> m_cache;
    QHash<QUuid, std::vector<Waiter>> m_waiting;
    // Last, so it stops first: no decode outlives the cache it fills.
    kit::Worker m_worker{QStringLiteral("ThumbnailCache"), kit::Worker::drop, QThread::LowPriority};
};

} // namespace app
