#include "core/capture/ImageThumbnail.h"

#include "core/capture/BoundedImageReader.h"

#include <QBuffer>
#include <QImageWriter>

namespace vavi::ImageThumbnail {

namespace {

std::optional<QByteArray> pngData(const QImage &image)
{
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly))
        return std::nullopt;
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image))
        return std::nullopt;
    return png;
}

} // namespace

std::optional<Facts> make(const QByteArray &bytes, int maxPixelSize)
{
    BoundedImageReader reader(bytes);
    if (!reader.canRead())
        return std::nullopt;
    const std::optional<QSize> size = reader.size();
    const std::optional<QImage> thumbnail = reader.read(maxPixelSize);
    // The header's size is the full image's; the thumbnail's stands in only when the
    // header does not say.
    const QSize shown = size ? *size : thumbnail ? thumbnail->size() : QSize();
    if (shown.width() <= 0 && !thumbnail)
        return std::nullopt;
    Facts facts{.width = double(shown.width()), .height = double(shown.height()), .thumbnail = {}};
    if (thumbnail)
        facts.thumbnail = pngData(*thumbnail);
    return facts;
}

} // namespace vavi::ImageThumbnail
