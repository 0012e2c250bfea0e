/*
 * Paints a picture cropped to the item's shape inside a rounded outline, then strokes a thin ring
 * over its edge. Each setter stores its value, asks for a repaint and signals the change; `paint`
 * works from the stored values alone. Without a picture the ring is still drawn.
 */
#include "app/common/pictures/FittedPictureItem.h"

#include "core/texts/VaviImageFit.h"

#include <QPainter>
#include <QPainterPath>

namespace app {

FittedPictureItem::FittedPictureItem(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void FittedPictureItem::setImage(const QVariant &image)
{
    // Only a variant holding exactly a QImage is taken; anything else clears the picture.
    m_image = image.metaType() == QMetaType::fromType<QImage>() ? image.value<QImage>() : QImage();
    update();
    Q_EMIT imageChanged();
}

void FittedPictureItem::setRadius(qreal radius)
{
    if (qFuzzyCompare(radius, m_radius))
        return;
    m_radius = radius;
    update();
    Q_EMIT radiusChanged();
}

void FittedPictureItem::setRing(const QColor &ring)
{
    if (ring == m_ring)
        return;
    m_ring = ring;
    update();
    Q_EMIT ringChanged();
}

void FittedPictureItem::paint(QPainter *painter)
{
    const QRectF bounds(0, 0, width(), height());
    if (bounds.isEmpty())
        return;
    const double r = vavi::VaviImageFit::cornerRadius(m_radius, bounds.size());
    painter->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    QPainterPath outline;
    outline.addRoundedRect(bounds, r, r);
    if (!m_image.isNull()) {
        painter->save();
        painter->setClipPath(outline);
        // The middle of the picture at the box's own shape: a box wider (or taller) than the
        // picture's shape shows its centre rather than a squashed whole.
        QRectF source(QPointF(0, 0), QSizeF(m_image.size()));
        // A 200 by 100 picture in a square box has aspect 2 against 1, so the source becomes 100
        // wide starting at x 50. Shapes within about one percent of each other skip the crop and
        // are stretched, which does not show.
        const double boxAspect = bounds.width() / bounds.height();
        if (source.width() / source.height() > boxAspect * 1.01) {
            const double width = source.height() * boxAspect;
            source = QRectF((source.width() - width) / 2, 0, width, source.height());
        } else if (source.width() / source.height() < boxAspect / 1.01) {
            const double height = source.width() / boxAspect;
            source = QRectF(0, (source.height() - height) / 2, source.width(), height);
        }
        painter->drawImage(bounds, m_image, source);
        painter->restore();
    }
    // Inset by half the line, so the ring stays within the picture's edge.
    QPainterPath ring;
    // The radius shrinks by the same 0.25 as the inset, keeping the ring's corners concentric with
    // the outline; the lower bound of zero keeps square corners from getting a negative radius.
    ring.addRoundedRect(bounds.adjusted(0.25, 0.25, -0.25, -0.25), std::max(0.0, r - 0.25), std::max(0.0, r - 0.25));
    painter->strokePath(ring, QPen(m_ring, 0.5));
}

} // namespace app
