#include "core/capture/BoundedImageReader.h"

#include <QImageIOHandler>

#include <algorithm>
#include <cmath>

namespace vavi {

namespace {

// The raster formats pasteboard images come in. Other decoders Qt may have installed stay
// unused: an SVG copied as an image would be rendered, with the files it names.
bool isPasteboardFormat(const QByteArray &format)
{
    static const QByteArrayList formats{"png", "jpeg", "jpg", "tiff", "tif"};
    return formats.contains(format.toLower());
}

} // namespace

BoundedImageReader::BoundedImageReader(const QByteArray &bytes)
    : m_bytes(bytes)
{
    m_buffer.setBuffer(&m_bytes);
    m_buffer.open(QIODevice::ReadOnly);
    m_reader.setDevice(&m_buffer);
    m_reader.setAllocationLimit(allocationLimitMB);
    m_reader.setAutoTransform(true);
    if (!m_reader.canRead())
        return;
    if (!isPasteboardFormat(m_reader.format())) {
        m_unsupported = true;
        return;
    }
    if (const QSize stored = m_reader.size(); stored.isValid() && !stored.isEmpty())
        m_storedSize = stored;
    // EXIF orientations 5 to 8 all include a quarter turn, which swaps width and height.
    m_turned = m_reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
}

bool BoundedImageReader::canRead() const
{
    return !m_unsupported && m_reader.canRead();
}

std::optional<QSize> BoundedImageReader::size() const
{
    if (!m_storedSize)
        return std::nullopt;
    return m_turned ? m_storedSize->transposed() : *m_storedSize;
}

std::optional<QImage> BoundedImageReader::read(std::optional<int> largestSide)
{
    if (!canRead())
        return std::nullopt;
    if (m_storedSize) {
        if (qint64(m_storedSize->width()) * m_storedSize->height() > maxPixels)
            return std::nullopt;
        // Scaling is set in stored coordinates; a quarter turn keeps the larger side.
        const int larger = std::max(m_storedSize->width(), m_storedSize->height());
        if (largestSide && *largestSide > 0 && larger > *largestSide) {
            const double scale = double(*largestSide) / larger;
            m_reader.setScaledSize(
                QSize(std::max(1, int(std::lround(m_storedSize->width() * scale))),
                      std::max(1, int(std::lround(m_storedSize->height() * scale)))));
        }
    }
    QImage image = m_reader.read();
    if (image.isNull())
        return std::nullopt;
    // A format whose header gave no size is bounded by the allocation limit alone; scale
    // it down now.
    if (!m_storedSize && largestSide && *largestSide > 0
        && std::max(image.width(), image.height()) > *largestSide)
        image = image.scaled(*largestSide, *largestSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

} // namespace vavi
