#pragma once

#include <QRectF>
#include <QSizeF>

// Where a welcome stage puts its layers, in the stage's own coordinates (y down). The content is
// laid out at no less than the held size, so while a window animates between two sizes the
// content keeps one size and only moves; the stage's rounded clip hides what lies outside.
namespace kit::HouseWelcomeStageLayout {

// The content's frame in a stage of `bounds`: the larger of the two sizes per axis, centred
// across (rounded to whole points, halves away from zero) and hanging from the top edge.
QRectF content(QSizeF bounds, QSizeF held);
// The accessory's frame: `size` at the top-left corner.
QRectF accessory(QSizeF size);

} // namespace kit::HouseWelcomeStageLayout
