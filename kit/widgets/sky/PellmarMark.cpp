/*
 * Draws glyphs from vector callbacks onto a painter or into transparent images, and defines the
 * wave mark with its inks and widths. Both public image methods work out a scale and pass it to
 * one private method, which allocates the image and calls drawInto. There the painter is moved
 * into the glyph's own grid before the callback runs, so callbacks draw in grid units and may
 * change the pen freely.
 */
#include "kit/widgets/sky/PellmarMark.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <cmath>

using namespace Qt::StringLiterals;

namespace kit {

namespace {

// Equals the height of the mark's bounds in glyph(), so a scale of cap height over this value fits
// the mark to that cap height.
constexpr double markHeight = 14.3;
constexpr double maxCapHeight = 9.5;

void setInk(QPainter &painter, const QColor &ink)
{
    // Works on a copy of the current pen, so its width and cap style survive a change of colour.
    QPen pen = painter.pen();
    pen.setColor(ink);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
}

void setLineWidth(QPainter &painter, double width)
{
    QPen pen = painter.pen();
    pen.setWidthF(width);
    painter.setPen(pen);
}

QColor secondaryInk()
{
    QColor ink(Qt::black);
    ink.setAlphaF(float(PellmarMark::secondaryInkAlpha));
    return ink;
}

// A wave of three curves between two heights, the same x positions for both waves.
QPainterPath wave(double low, double high)
{
    QPainterPath path(QPointF(4, low));
    path.cubicTo(7.6, low, 7.6, high, 11.3, high);
    path.cubicTo(15, high, 15, low, 18.6, low);
    path.cubicTo(22.2, low, 22.3, high, 26, high);
    return path;
}

bool usable(double side)
{
    return std::isfinite(side) && side > 0 && side <= PellmarGlyph::maxSide;
}

} // namespace

PellmarGlyph::PellmarGlyph(QString name, QRectF bounds, Draw draw)
    : m_name(std::move(name))
    , m_bounds(bounds)
    , m_draw(std::move(draw))
{
}

QImage PellmarGlyph::imageOfHeight(double height) const
{
    if (!usable(height))
        return {};
    // Every glyph drawn at one height shares the mark's scale.
    const double scale = std::min(0.52 * height, maxCapHeight) / markHeight;
    // At height 16 the cap height is 8.32 and the scale about 0.58, so the 25.6 wide mark needs 15
    // pixels, and 17 with its margins.
    return image(std::ceil(m_bounds.width() * scale) + 2, height, scale);
}

QImage PellmarGlyph::imageOfWidth(double width) const
{
    if (!usable(width) || m_bounds.width() <= 0)
        return {};
    const double scale = width / m_bounds.width();
    return image(width, std::ceil(m_bounds.height() * scale), scale);
}

QImage PellmarGlyph::image(double width, double height, double scale) const
{
    // The side that was derived from the scale is checked here too, since it can be too large even
    // when the requested one is not.
    if (!usable(width) || !usable(height))
        return {};
    QImage image(int(std::ceil(width)), int(std::ceil(height)), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    image.fill(Qt::transparent);
    image.setText(u"Description"_s, m_name);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    drawInto(painter, QRectF(0, 0, image.width(), image.height()), scale);
    return image;
}

bool PellmarGlyph::drawInto(QPainter &painter, const QRectF &area, double scale) const
{
    if (!painter.isActive())
        return false;
    painter.save();
    // Painter transforms apply to points in reverse order: the bounds' corner goes to the origin,
    // then the scale applies, then the result is centred in the area.
    painter.translate((area.width() - m_bounds.width() * scale) / 2 + area.x(),
                      (area.height() - m_bounds.height() * scale) / 2 + area.y());
    painter.scale(scale, scale);
    painter.translate(-m_bounds.x(), -m_bounds.y());
    QPen pen(Qt::black);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    PellmarMark::usePrimaryInk(painter);
    if (m_draw)
        m_draw(painter);
    painter.restore();
    return true;
}

const PellmarGlyph &PellmarMark::glyph()
{
    // The bounds leave room for the strokes: the upper wave peaks at 12.5 and half its width
    // reaches 10.9, inside the top at 10.7.
    static const PellmarGlyph mark(u"Pellmar"_s, QRectF(2.2, 10.7, 25.6, 14.3), &PellmarMark::drawMark);
    return mark;
}

void PellmarMark::usePrimaryInk(QPainter &painter)
{
    setInk(painter, Qt::black);
}

void PellmarMark::useSecondaryInk(QPainter &painter)
{
    setInk(painter, secondaryInk());
}

void PellmarMark::drawRule(QPainter &painter, double y)
{
    useSecondaryInk(painter);
    setLineWidth(painter, secondaryLineWidth);
    painter.drawLine(QPointF(4.3, y), QPointF(26.4, y));
    usePrimaryInk(painter);
}

void PellmarMark::drawMark(QPainter &painter)
{
    setLineWidth(painter, primaryLineWidth);
    painter.strokePath(wave(17, 12.5), painter.pen());
    useSecondaryInk(painter);
    setLineWidth(painter, secondaryLineWidth);
    painter.strokePath(wave(23.5, 20.1), painter.pen());
}

} // namespace kit
