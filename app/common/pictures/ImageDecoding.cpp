#include "app/common/pictures/ImageDecoding.h"

#include <QBuffer>
#include <QImageReader>

namespace app::ImageDecoding {

namespace {

// Whether a picture of `stored` pixels in `format` is refused before it is decoded.
bool refusedWhole(const QSize &stored, const QByteArray &format)
{
    // JPEG decodes straight to a fraction of its size; other formats decode the whole
    // picture first, so a header claiming more than the allocation limit is refused up front.
    return format != "jpeg" && stored.isValid()
           && qint64(stored.width()) * stored.height() * 4 > qint64(allocationLimitMB) * 1024 * 1024;
}

// Decodes as stored, or upright and bounded when `maxPixelSize` is given.
std::optional<QImage> read(const QByteArray &bytes, std::optional<int> maxPixelSize)
{
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return std::nullopt;
    QImageReader reader(&buffer);
    reader.setAllocationLimit(allocationLimitMB);
    if (maxPixelSize) {
        reader.setAutoTransform(true);
        // The size as stored; a quarter turn swaps the sides but not the longer one's length.
        const QSize stored = reader.size();
        if (refusedWhole(stored, reader.format()))
            return std::nullopt;
        if (stored.isValid() && std::max(stored.width(), stored.height()) > *maxPixelSize)
            reader.setScaledSize(stored.scaled(*maxPixelSize, *maxPixelSize, Qt::KeepAspectRatio));
    }
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    // A reader that could not tell the size up front still returns a bounded picture.
    if (maxPixelSize && std::max(image.width(), image.height()) > *maxPixelSize)
        return image.scaled(*maxPixelSize, *maxPixelSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

} // namespace

std::optional<QImage> decodedImage(const QByteArray &bytes)
{
    return read(bytes, std::nullopt);
}

bool tooLargeToDecode(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return false;
    QImageReader reader(&buffer);
    return refusedWhole(reader.size(), reader.format());
}

std::optional<QImage> downsampledImage(const QByteArray &bytes, int maxPixelSize)
{
    if (maxPixelSize < 1)
        return std::nullopt;
    return read(bytes, maxPixelSize);
}

} // namespace app::ImageDecoding
