/*
 * Works out drawing sizes as plain arithmetic with no shared state. Pixel sizes become points
 * first and are then shrunk to the box; the scrolling layout starts from that fitted size and
 * departs from it only when the two aspects differ by more than the given ratio. An image side
 * that is zero, negative or not finite is caught before anything is divided by it.
 */
#include "core/texts/VaviImageFit.h"

#include <algorithm>
#include <cmath>

namespace vavi::VaviImageFit {

namespace {

double effectiveScale(double scale)
{
    // NaN fails the comparison and gives 1, but infinity passes, so `fittedSize` has to check the
    // point size again.
    return scale >= 1 ? scale : 1;
}

// A side that is not a positive finite number cannot be drawn; written so that NaN fails.
bool isDrawable(double side)
{
    return side > 0 && std::isfinite(side);
}

bool isDrawable(QSizeF size)
{
    return isDrawable(size.width()) && isDrawable(size.height());
}

} // namespace

QSizeF pointSize(QSizeF pixels, double scale)
{
    const double s = effectiveScale(scale);
    return {pixels.width() / s, pixels.height() / s};
}

QSizeF fittedSize(QSizeF imageSize, QSizeF box, double scale)
{
    if (!isDrawable(imageSize) || !isDrawable(box))
        return {0, 0};
    const QSizeF p = pointSize(imageSize, scale);
    // An infinite scale shrinks the image to nothing.
    if (!isDrawable(p))
        return {0, 0};
    // The 1.0 is what forbids enlarging. A 400x200 pixel image at scale 2 is 200x100 points; in a
    // 100x100 box k is min(1, 0.5, 1) = 0.5, giving 100x50.
    const double k = std::min({1.0, box.width() / p.width(), box.height() / p.height()});
    return {p.width() * k, p.height() * k};
}

Layout layout(QSizeF imageSize, QSizeF box, double scale, double ratio)
{
    const QSizeF fitted = fittedSize(imageSize, box, scale);
    // Leaving here keeps the aspect divisions below away from zero sides.
    if (fitted.width() == 0 && fitted.height() == 0)
        return {.size = {0, 0}, .scroll = std::nullopt};
    const QSizeF p = pointSize(imageSize, scale);
    const double imageAspect = p.width() / p.height();
    const double boxAspect = box.width() / box.height();

    // Strict comparisons: an image whose aspect differs by exactly the ratio is fitted.
    if (boxAspect > ratio * imageAspect) {
        // With ratio 3, a 100x1000 point image in a 200x200 box has aspect 0.1 against 1, so it
        // keeps its width of 100 and scrolls over a height of 1000. A 10x100 image passes the same
        // aspect test but fits the height, so it does not scroll.
        const double w = std::min(p.width(), box.width());
        const double h = w / imageAspect;
        if (h > box.height())
            return {.size = {w, h}, .scroll = Scroll::vertical};
        return {.size = fitted, .scroll = std::nullopt};
    }
    if (imageAspect > ratio * boxAspect) {
        const double h = std::min(p.height(), box.height());
        const double w = imageAspect * h;
        if (w > box.width())
            return {.size = {w, h}, .scroll = Scroll::horizontal};
        return {.size = fitted, .scroll = std::nullopt};
    }
    return {.size = fitted, .scroll = std::nullopt};
}

QSizeF longSideSize(QSizeF target, std::optional<QSizeF> image)
{
    if (!image || !isDrawable(*image))
        return target;
    if (!(target.width() > 0) || !(target.height() > 0))
        return *image;
    const double m = std::max(target.width(), target.height());
    // Dividing by the image's own longer side keeps its aspect: a 300x600 image for a 100x40
    // target becomes 50x100.
    if (image->width() >= image->height())
        return {m, image->height() * m / image->width()};
    return {image->width() * m / image->height(), m};
}

double cornerRadius(double radius, QSizeF size)
{
    return std::min(radius, 0.25 * std::min(size.width(), size.height()));
}

} // namespace vavi::VaviImageFit
