#pragma once

#include <QColor>
#include <QRectF>
#include <QSizeF>

namespace kit::DesktopPictureLayout {

// Where a backdrop draws its picture in an area, in the area's coordinates; the area clips it.
// An empty picture or area draws nothing (an empty rectangle).

// The desktop picture covering the area, its proportions kept: any excess is cut equally left
// and right, and from the bottom only, as the picture is aligned to the top.
QRectF cover(QSizeF picture, QSizeF area);
// The dawn picture: with a = height / max(1, width) and F = max(W·a, H / 0.7), drawn F / a
// wide and F high, centred across and shifted up by 0.3 F, so the visible band starts 30 %
// down the picture, its bottom never rises above the area's and it is never narrower.
QRectF dawn(QSizeF picture, QSizeF area);
// The deep blue shown when neither picture is there.
QColor fallbackColour();

} // namespace kit::DesktopPictureLayout
