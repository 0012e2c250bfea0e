#include "kit/widgets/media/NowPlayingArtwork.h"

#include <QBuffer>
#include <QImageReader>

namespace kit {

std::optional<QImage> NowPlayingArtwork::image(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return std::nullopt;
    QByteArray held = QByteArray::fromRawData(bytes.data(), bytes.size());
    QBuffer buffer(&held);
    if (!buffer.open(QIODevice::ReadOnly))
        return std::nullopt;
    QImageReader reader(&buffer);
    reader.setAllocationLimit(int(allocationLimitMB));
    // Where the header tells the size, a picture too large is refused before any decoding.
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() * 4 > allocationLimitMB * 1024 * 1024)
        return std::nullopt;
    QImage image;
    if (!reader.read(&image) || image.isNull())
        return std::nullopt;
    image.setDevicePixelRatio(1);
    return image;
}

} // namespace kit
