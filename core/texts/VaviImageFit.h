#pragma once

#include <QSizeF>

#include <optional>

// The size arithmetic for showing a copied image inside a box: the panel's row thumbnails,
// the library's cards and the panel's preview. Image sizes are in pixels, boxes in points;
// a pixel size becomes a point size through the display scale of the window showing it.
namespace vavi::VaviImageFit {

// The direction along which an image too tall or too wide for its box scrolls.
enum class Scroll { vertical, horizontal };

// The size at which an image is drawn and whether it scrolls; no scroll means it fits.
struct Layout {
    QSizeF size;
    std::optional<Scroll> scroll;

    friend bool operator==(const Layout &, const Layout &) = default;
};

// The pixel size in points. A scale below 1 (or not a number) counts as 1.
QSizeF pointSize(QSizeF pixels, double scale);

// The image shrunk to fit the box, keeping its aspect ratio and never enlarged above its
// point size; (0, 0) when the image or the box has no area.
QSizeF fittedSize(QSizeF imageSize, QSizeF box, double scale);

// Like `fittedSize`, except that an image whose aspect exceeds the box's by more than the
// factor `ratio` is drawn at a readable width (or height) and scrolls along its long side.
Layout layout(QSizeF imageSize, QSizeF box, double scale, double ratio);

// The image scaled so that its longer side equals the target's longer side. Without a usable
// image size the target is returned; without a usable target, the image size.
QSizeF longSideSize(QSizeF target, std::optional<QSizeF> image);

// The radius, capped at a quarter of the size's shorter side so corners never meet.
double cornerRadius(double radius, QSizeF size);

} // namespace vavi::VaviImageFit
