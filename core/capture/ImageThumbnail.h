#pragma once

#include <QByteArray>

#include <optional>

// The pixel size and the small PNG thumbnail of an image copy, read once from its bytes so
// that the panel and the library never decode the full image.
namespace vavi::ImageThumbnail {

// The largest side of every thumbnail, in pixels.
inline constexpr int largestSide = 320;

struct Facts {
    // The full image's size in pixels, as it is shown (after its EXIF orientation).
    double width = 0;
    double height = 0;
    // The oriented thumbnail as PNG; absent when it could not be drawn or encoded.
    std::optional<QByteArray> thumbnail;

    friend bool operator==(const Facts &, const Facts &) = default;
};

// The image's facts, or none when the bytes are no readable image. An image too large to
// decode safely still answers its size, without a thumbnail. Never throws; any thread.
std::optional<Facts> make(const QByteArray &bytes, int maxPixelSize);

} // namespace vavi::ImageThumbnail
