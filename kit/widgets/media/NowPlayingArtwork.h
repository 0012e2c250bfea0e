#pragma once

#include <QByteArrayView>
#include <QImage>

#include <optional>

namespace kit {

// Turns a track's cover bytes into a ready image: the first frame, decoded now, at its pixel
// size. The bytes come from players, so no header decides how much memory a decode takes.
// Any thread.
struct NowPlayingArtwork {
    // The most one decoded picture may take, in MiB: a forged 20,000 × 20,000 header is refused.
    // (Qt keeps this limit for every reader of the process, as the other readers of the kit do.)
    static constexpr qint64 allocationLimitMB = 128;

    // None for bytes that are no picture, empty bytes, or a picture over the limit.
    static std::optional<QImage> image(QByteArrayView bytes);
};

} // namespace kit
