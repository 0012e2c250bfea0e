#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>

namespace kit {

// Decodes the picture in a file at the size it is shown at, on any thread: a regular file only
// (where a link leads counts, but a pipe or device is never opened for reading, so it cannot
// block), turned upright by its orientation, its longer side at most what `longestSide` answers
// for the size stored in the file (an invalid size when the file does not tell it up front).
// Formats that can decode at a smaller size do so; the others are decoded whole and scaled
// down, so only the small picture is kept. None when any step fails.
struct ScaledPicture {
    // What decoding one picture may allocate, in megabytes: a picture claiming more is refused.
    // (Qt keeps this limit for every reader of the process, so each read sets it again.)
    static constexpr int allocationLimitMb = 256;

    using LongestSide = std::function<int(QSize stored)>;

    static std::optional<QImage> read(const QString &path, const LongestSide &longestSide);
    // The size a picture of `size` is decoded at: its longer side at most `longestSide`, the
    // other in proportion, rounded, never below 1.
    static QSize fitted(QSize size, int longestSide);
};

} // namespace kit
