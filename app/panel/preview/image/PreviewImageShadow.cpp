/*
 * Draws a blurred rounded rectangle for a picture and keeps the result, so a repaint with the same
 * picture size and radius reuses the image. Size and radius changes request an update; paint then
 * works the picture's size back from the item's and calls shadowImage when either value differs
 * from the one last painted.
 */
#include "app/panel/preview/image/PreviewImageShadow.h"

#include "app/panel/glass/PanelGlassShadow.h"
#include "core/texts/VaviImageFit.h"

#include <QPainter>

#include <cmath>

namespace app {

PreviewImageShadow::PreviewImageShadow(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(false);
    connect(this, &QQuickItem::widthChanged, this, [this] { update(); });
    connect(this, &QQuickItem::heightChanged, this, [this] { update(); });
}

QImage PreviewImageShadow::shadowImage(QSizeF size, double cornerRadius)
{
    // Rounded up so that a fractional size still fits: a 100.5 by 50 picture gives 164.5 by 114,
    // so the layer is 165 by 114.
    QImage layer(QSize(int(std::ceil(size.width() + 2 * reach)), int(std::ceil(size.height() + 2 * reach))),
                 QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    QPainter painter(&layer);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour());
    const double radius = vavi::VaviImageFit::cornerRadius(cornerRadius, size);
    painter.drawRoundedRect(QRectF(QPointF(reach, reach + down), size), radius, radius);
    painter.end();
    PanelGlassShadow::blur(layer, blurRadius);
    return layer;
}

void PreviewImageShadow::setCornerRadius(double radius)
{
    if (qFuzzyCompare(m_cornerRadius, radius))
        return;
    m_cornerRadius = radius;
    Q_EMIT cornerRadiusChanged();
    update();
}

void PreviewImageShadow::paint(QPainter *painter)
{
    const QSizeF picture(width() - 2 * reach, height() - 2 * reach);
    // An item no more than 64 wide or high has no picture left inside its margins.
    if (picture.width() <= 0 || picture.height() <= 0)
        return;
    if (picture != m_paintedSize || m_cornerRadius != m_paintedRadius) {
        m_painted = shadowImage(picture, m_cornerRadius);
        m_paintedSize = picture;
        m_paintedRadius = m_cornerRadius;
    }
    painter->drawImage(QPointF(0, 0), m_painted);
}

} // namespace app
