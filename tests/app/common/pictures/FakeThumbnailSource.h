#pragma once

#include "app/common/pictures/ThumbnailSource.h"

#include <QBuffer>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QImageWriter>

// Thumbnails the tests store by id, answered by queued call as the engine's store answers.
class FakeThumbnailSource final : public app::ThumbnailSource {
public:
    void read(const QUuid &id, QObject *context, Done done) override
    {
        ++readsOf[id];
        std::optional<QByteArray> bytes;
        if (const auto it = stored.constFind(id); it != stored.constEnd())
            bytes = *it;
        QMetaObject::invokeMethod(
            context, [done = std::move(done), bytes] { done(bytes); }, Qt::QueuedConnection);
    }

    int reads() const
    {
        int total = 0;
        for (const int count : readsOf)
            total += count;
        return total;
    }

    QHash<QUuid, QByteArray> stored;
    QHash<QUuid, int> readsOf;
};

// A picture of one colour, encoded as PNG.
inline QByteArray encodedPicture(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "png").write(image);
    return bytes;
}
