// libFuzzer target for the picture decoders fed by every image copy and every stored image:
// the capture's size and thumbnail, the panel's decoding (as stored and scaled down), the
// now-playing artwork another program hands over, and the library's plain decoding of a
// stored picture for sharing, each with the limits the program sets. A header may claim any
// size (20000 × 20000, say): the decoders must refuse what passes their limits before
// allocating it, which the run's bound on one allocation (-malloc_limit_mb) checks, and
// every picture given back must keep to the size asked for.
#include "FuzzInput.h"

#include "app/common/pictures/ImageDecoding.h"
#include "core/capture/BoundedImageReader.h"
#include "core/capture/ImageThumbnail.h"
#include "kit/widgets/media/NowPlayingArtwork.h"

#include <QImage>

PELLMAR_FUZZ_TARGET(picture_decoding)
{
    const QByteArray bytes = fuzz::bytes(data, size).toByteArray();
    if (const auto facts = vavi::ImageThumbnail::make(bytes, vavi::ImageThumbnail::largestSide)) {
        if (facts->thumbnail) {
            const QImage thumbnail = QImage::fromData(*facts->thumbnail, "png");
            fuzz::require(std::max(thumbnail.width(), thumbnail.height()) <= vavi::ImageThumbnail::largestSide);
        }
    }
    if (const auto image = vavi::BoundedImageReader(bytes).read(640))
        fuzz::require(std::max(image->width(), image->height()) <= 640);
    if (const auto image = app::ImageDecoding::downsampledImage(bytes, 640))
        fuzz::require(std::max(image->width(), image->height()) <= 640);
    static_cast<void>(app::ImageDecoding::decodedImage(bytes));
    static_cast<void>(kit::NowPlayingArtwork::image(bytes));
    static_cast<void>(QImage::fromData(bytes));
    return 0;
}
