/*
 * Finds a picture by widget and photo id in the slideshow's present frame. An id that is
 * malformed, or names a picture the frame no longer holds, gives a null image.
 */
#include "kit/widgets/media/qml/PhotoImageProvider.h"

#include "kit/widgets/media/photos/PhotoSlideshow.h"
#include "kit/widgets/media/qml/ProvidedImage.h"

#include <QUuid>

namespace kit {

PhotoImageProvider::PhotoImageProvider(PhotoSlideshow &slideshow)
    : QQuickImageProvider(QQuickImageProvider::Image), m_slideshow(&slideshow)
{
}

QImage PhotoImageProvider::requestImage(const QString &id, QSize *size, const QSize &requestedSize)
{
    const qsizetype slash = id.indexOf(u'/');
    if (!m_slideshow || slash < 0)
        return {};
    bool isNumber = false;
    // A text that is no number converts to 0, so the flag is needed to keep it from matching a
    // photo whose id is 0.
    const qint64 photoID = id.mid(slash + 1).toLongLong(&isNumber);
    const std::optional<PhotoSlideshow::Frame> frame = m_slideshow->frame(QUuid(id.left(slash)));
    if (!isNumber || !frame)
        return {};
    QImage image;
    for (const std::optional<PhotoSlideshow::Photo> &photo : {frame->current, frame->previous}) {
        if (photo && photo->id == photoID)
            image = photo->image;
    }
    return providedImage(image, size, requestedSize);
}

} // namespace kit
