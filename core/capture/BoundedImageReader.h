#pragma once

#include "core/records/VaviImageInfo.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QSize>

#include <optional>

namespace vavi {

// Reads the first image of copied bytes without letting the bytes decide how much memory
// the read takes: a header may claim any size, so decoding is refused above a pixel count
// and Qt's allocation limit guards every buffer a decoder asks for. One reader reads once. Sizes and images are
// oriented as the image's EXIF orientation asks.
class BoundedImageReader {
public:
    // The most pixels decoded at full size (VaviImageInfo says why).
    static constexpr qint64 maxPixels = VaviImageInfo::mostDecodedPixels;
    // Megabytes any one decoder buffer may take.
    static constexpr int allocationLimitMB = 256;

    explicit BoundedImageReader(const QByteArray &bytes);
    BoundedImageReader(const BoundedImageReader &) = delete;
    BoundedImageReader &operator=(const BoundedImageReader &) = delete;

    // False when the bytes are no PNG, JPEG or TIFF image.
    bool canRead() const;
    // The pixel size the header gives, turned for orientations that rotate by a quarter;
    // none when the header does not say.
    std::optional<QSize> size() const;
    // The image, oriented, its larger side at most `largestSide` pixels when one is given
    // (never enlarged). None when decoding fails or the image has too many pixels.
    std::optional<QImage> read(std::optional<int> largestSide = std::nullopt);

private:
    QByteArray m_bytes;
    QBuffer m_buffer;
    QImageReader m_reader;
    std::optional<QSize> m_storedSize; // as stored, before the orientation
    bool m_turned = false;
    bool m_unsupported = false;
};

} // namespace vavi
