#pragma once

#include <QRectF>
#include <QSizeF>

#include <optional>

// Where a welcome window goes on its screen, in screen coordinates with y pointing down: the
// largest size it may take, its first frame, the frame for a new size, and the clamp that keeps
// a frame inside the screen's visible frame (the screen less panels and docks).
namespace kit::HouseWelcomePlacement {

// The window keeps this far inside the visible frame on each side when it sizes itself.
inline constexpr double inset = 24;
// The least distance between the window and each edge of the visible frame.
inline constexpr double edgeMargin = 12;
// The visible frame taken when the window has no screen: a common laptop screen less a top bar
// of 37 points and a dock of 76.
inline constexpr QRectF fallbackVisibleFrame{0, 37, 1470, 843};

// The largest window size in `visible`: the frame less the inset on both sides, never negative.
QSizeF available(const QRectF &visible);
// The same for a screen's visible frame, or the fallback one without a screen.
QSizeF available(const std::optional<QRectF> &screenVisible);
// `wanted` limited to the largest size, per axis.
QSizeF fitted(QSizeF wanted, const QRectF &visible);
// The frame of a window shown for the first time: fitted, centred across, and 4 % of the
// visible height above the middle, as a centred window looks low.
QRectF centred(QSizeF wanted, const QRectF &visible);
// The frame for a new size of a shown window: its horizontal centre and top edge stay, so it
// grows and shrinks downwards.
QRectF resized(const QRectF &current, QSizeF wanted, const QRectF &visible);
// `frame` kept inside `visible` by the margin: its size fitted, its centre across and its top
// kept, then moved in. Where both edges of an axis cannot be met, the left and the top win.
QRectF clamped(const QRectF &frame, const QRectF &visible);

} // namespace kit::HouseWelcomePlacement
