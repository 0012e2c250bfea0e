#pragma once

#include <QImage>
#include <QRectF>
#include <QString>

#include <functional>

class QPainter;

namespace kit {

// One drawable glyph of the maker's drawing vocabulary: its name, the part of its own y-down
// design grid that its drawing covers, and the drawing. Its images are templates: the ink is
// black and only the alpha carries the shape, for views to tint.
class PellmarGlyph {
public:
    using Draw = std::function<void(QPainter &)>;

    // An image side above this many pixels is refused rather than allocated.
    static constexpr int maxSide = 16384;

    PellmarGlyph(QString name, QRectF bounds, Draw draw);

    const QString &name() const { return m_name; }
    const QRectF &bounds() const { return m_bounds; }

    // An image `height` pixels high, the glyph at the mark's scale for that height (its cap
    // height 0.52 of the image, at most 9.5), centred, with a pixel of room on either side.
    // A null image for a height that is not a positive number or is too large.
    QImage imageOfHeight(double height) const;
    // An image `width` pixels wide holding the glyph at full width.
    QImage imageOfWidth(double width) const;

    // Draws the glyph scaled by `scale` and centred in `area`, with round caps in the primary
    // ink; false, drawing nothing, when the painter is not painting on anything.
    bool drawInto(QPainter &painter, const QRectF &area, double scale) const;

private:
    QImage image(double width, double height, double scale) const;

    QString m_name;
    QRectF m_bounds;
    Draw m_draw;
};

// The maker's logo mark, two waves one above the other, and the shared drawing vocabulary.
class PellmarMark {
public:
    PellmarMark() = delete;

    static constexpr double primaryLineWidth = 3.2;
    static constexpr double secondaryLineWidth = 2.6;
    static constexpr double secondaryInkAlpha = 0.6;

    // The mark, named "Pellmar", covering x 2.2 to 27.8 and y 10.7 to 25 of its grid. Made once.
    static const PellmarGlyph &glyph();

    static QImage imageOfHeight(double height) { return glyph().imageOfHeight(height); }
    static QImage imageOfWidth(double width) { return glyph().imageOfWidth(width); }

    // Black for fill and stroke.
    static void usePrimaryInk(QPainter &painter);
    // Black at 60 % for fill and stroke.
    static void useSecondaryInk(QPainter &painter);
    // A horizontal rule across the mark's width at `y` in the secondary ink, leaving the
    // primary ink set.
    static void drawRule(QPainter &painter, double y);
    // The upper wave in the primary width and the current ink, then the lower, thinner one in
    // the secondary ink.
    static void drawMark(QPainter &painter);
};

} // namespace kit
