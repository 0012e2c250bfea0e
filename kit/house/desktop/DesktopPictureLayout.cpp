/*
 * Both placements first ask `drawable`, which keeps zero, negative and non-finite sizes out of the
 * divisions, then scale the picture in proportion until it fills the area.
 */
#include "kit/house/desktop/DesktopPictureLayout.h"

#include <algorithm>
#include <cmath>

namespace kit::DesktopPictureLayout {

namespace {

double usable(double length)
{
    return std::isfinite(length) && length > 0 ? length : 0.0;
}

bool drawable(QSizeF picture, QSizeF area)
{
    return usable(picture.width()) > 0 && usable(picture.height()) > 0 && usable(area.width()) > 0 &&
           usable(area.height()) > 0;
}

} // namespace

QRectF cover(QSizeF picture, QSizeF area)
{
    if (!drawable(picture, area))
        return {};
    // The larger ratio leaves no gap: 1600 by 1000 in 800 by 600 scales by 0.6 to 960 by 600, at x
    // = -80.
    const double scale = std::max(area.width() / picture.width(), area.height() / picture.height());
    const QSizeF drawn = picture * scale;
    return {(area.width() - drawn.width()) / 2, 0, drawn.width(), drawn.height()};
}

QRectF dawn(QSizeF picture, QSizeF area)
{
    if (!drawable(picture, area))
        return {};
    const double aspect = picture.height() / std::max(1.0, picture.width());
    // Dividing by 0.7 pays for the upward shift: aspect 0.5 in 800 by 700 gives height 1000, top
    // -300, bottom 700.
    const double height = std::max(area.width() * aspect, area.height() / 0.7);
    const double width = height / aspect;
    return {(area.width() - width) / 2, -0.3 * height, width, height};
}

QColor fallbackColour()
{
    return QColor::fromRgbF(0.16f, 0.23f, 0.55f);
}

} // namespace kit::DesktopPictureLayout
