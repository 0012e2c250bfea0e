#pragma once

#include <QImage>
#include <QSize>

namespace kit {

// What an image provider of this module hands Qt for a picture it holds: the picture's own size
// in `size`, and the picture scaled within the size the view asked for, when it asked for one.
inline QImage providedImage(const QImage &image, QSize *size, const QSize &requestedSize)
{
    if (image.isNull())
        return {};
    if (size)
        *size = image.size();
    if (requestedSize.isValid() && !requestedSize.isEmpty())
        return image.scaled(requestedSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

} // namespace kit
