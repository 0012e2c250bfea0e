/*
 * Computes window frames from a wanted size and a screen's visible frame. Input is first made
 * finite, then the size is limited, then the position is moved inside the margins; first frames
 * and resized frames both end in the same clamp. All functions are pure, so the caller applies the
 * result.
 */
#include "kit/welcome/HouseWelcomePlacement.h"

#include <algorithm>
#include <cmath>

namespace kit::HouseWelcomePlacement {

namespace {

// A length that is not a number counts as none, so no NaN reaches a window's frame.
double length(double value)
{
    // Infinite and negative lengths also become 0, so an infinite wanted size gives an empty one,
    // not the largest.
    return std::isfinite(value) && value > 0 ? value : 0.0;
}

double coordinate(double value)
{
    return std::isfinite(value) ? value : 0.0;
}

QRectF sane(const QRectF &frame)
{
    return {coordinate(frame.x()), coordinate(frame.y()), length(frame.width()), length(frame.height())};
}

} // namespace

QSizeF available(const QRectF &visible)
{
    const QRectF v = sane(visible);
    return {std::max(v.width() - 2 * inset, 0.0), std::max(v.height() - 2 * inset, 0.0)};
}

QSizeF available(const std::optional<QRectF> &screenVisible)
{
    return available(screenVisible.value_or(fallbackVisibleFrame));
}

QSizeF fitted(QSizeF wanted, const QRectF &visible)
{
    const QSizeF most = available(visible);
    return {std::min(length(wanted.width()), most.width()), std::min(length(wanted.height()), most.height())};
}

QRectF centred(QSizeF wanted, const QRectF &visible)
{
    const QRectF v = sane(visible);
    const QSizeF size = fitted(wanted, v);
    const double x = v.center().x() - size.width() / 2;
    // In the fallback frame a 432 × 560 window gets x = 735 − 216 = 519 and y = 458.5 − 33.72 −
    // 280 = 144.78.
    const double y = v.center().y() - 0.04 * v.height() - size.height() / 2;
    return clamped({x, y, size.width(), size.height()}, v);
}

QRectF resized(const QRectF &current, QSizeF wanted, const QRectF &visible)
{
    const QRectF c = sane(current);
    const QSizeF size = fitted(wanted, visible);
    // The top edge stays only while the new height fits below it: in the fallback frame a height
    // of 795 moves a top of 144.78 up to 880 − 795 − 12 = 73.
    return clamped({c.center().x() - size.width() / 2, c.top(), size.width(), size.height()}, visible);
}

QRectF clamped(const QRectF &frame, const QRectF &visible)
{
    const QRectF v = sane(visible);
    const QRectF f = sane(frame);
    const QSizeF size = fitted(f.size(), v);
    // The centre is that of the frame before fitting, so a window that is too wide narrows evenly
    // on both sides.
    double x = f.center().x() - size.width() / 2;
    double y = f.top();
    // Applied in this order, the left and top limits are the ones kept when both cannot hold.
    x = std::max(std::min(x, v.right() - size.width() - edgeMargin), v.left() + edgeMargin);
    // Fitting already leaves 24 on each side, so the limits conflict only when the visible frame
    // is under 24 points along an axis.
    y = std::max(std::min(y, v.bottom() - size.height() - edgeMargin), v.top() + edgeMargin);
    return {x, y, size.width(), size.height()};
}

} // namespace kit::HouseWelcomePlacement
