#pragma once

#include <QByteArray>
#include <QImage>

#include <optional>

namespace app {

// Decoding of copied pictures, safe on any thread: no shared state, and a picture whose
// decoded form would pass `allocationLimitMB` (a forged header claiming 40,000 × 40,000
// pixels, say) is refused before any pixel is allocated.
namespace ImageDecoding {

// About 64 megapixels of 32-bit colour: every photo a camera makes, not a decompression bomb.
inline constexpr int allocationLimitMB = 256;

// The picture, decoded as stored. Nothing for bytes that are no picture.
std::optional<QImage> decodedImage(const QByteArray &bytes);

// The picture upright (its orientation tag applied) with its longer side at most
// `maxPixelSize`, decoded from the full image and never from an embedded preview; a smaller
// picture keeps its size. Nothing for bytes that are no picture or a size below 1.
std::optional<QImage> downsampledImage(const QByteArray &bytes, int maxPixelSize);

// Whether the bytes are a picture whose header claims more than `allocationLimitMB` in a format
// that decodes whole before it can be scaled (all but JPEG), which is therefore never decoded:
// a view says so rather than leave an empty box.
bool tooLargeToDecode(const QByteArray &bytes);

} // namespace ImageDecoding

} // namespace app
