#include "kit/house/qml/HouseTopEdgeHighlight.h"

#include "kit/house/qml/DirectPaintNode.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>

#include <algorithm>
#include <cmath>

namespace kit {

HouseTopEdgeHighlight::HouseTopEdgeHighlight(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(false);
    connect(this, &QQuickItem::widthChanged, this, [this] { update(); });
    connect(this, &QQuickItem::heightChanged, this, [this] { update(); });
}

void HouseTopEdgeHighlight::setColor(const QColor &color)
{
    if (m_color == color)
        return;
    m_color = color;
    Q_EMIT colorChanged();
    update();
}

void HouseTopEdgeHighlight::setRadius(double radius)
{
    if (m_radius == radius)
        return;
    m_radius = radius;
    Q_EMIT radiusChanged();
    update();
}

void HouseTopEdgeHighlight::setFadeEnd(double fadeEnd)
{
    if (m_fadeEnd == fadeEnd)
        return;
    m_fadeEnd = fadeEnd;
    Q_EMIT fadeEndChanged();
    update();
}

void HouseTopEdgeHighlight::setOutlineHeight(double height)
{
    if (m_outlineHeight == height)
        return;
    m_outlineHeight = height;
    Q_EMIT outlineHeightChanged();
    update();
}

HouseTopEdgeHighlight::Look HouseTopEdgeHighlight::look() const
{
    // The outline may reach below the item; what lies there is cut off, unseen.
    QRectF bounds = boundingRect();
    if (m_outlineHeight > 0)
        bounds.setHeight(m_outlineHeight);
    return {.bounds = bounds, .color = m_color, .radius = m_radius, .fadeEnd = m_fadeEnd};
}

void HouseTopEdgeHighlight::paint(QPainter *painter)
{
    draw(*painter, look());
}

// The software renderer draws the item again whenever what changed beneath overlaps it, and at
// the top of a card that is the field and the first rows on every keystroke. Stroking the
// rounded outline each time cost the panel about as much as drawing its rows' texts, so the
// line is stroked once into a picture of the item's size and that picture is what each frame
// draws, within the region the frame renews.
QSGNode *HouseTopEdgeHighlight::updatePaintNode(QSGNode *old, UpdatePaintNodeData *data)
{
    if (!DirectPaintNode::serves(*this))
        return QQuickPaintedItem::updatePaintNode(old, data);
    const Look now = look();
    const qreal ratio = window()->effectiveDevicePixelRatio();
    const QSize size(static_cast<int>(std::ceil(width() * ratio)), static_cast<int>(std::ceil(height() * ratio)));
    if (size.isEmpty()) {
        m_picture = QImage();
    } else if (m_picture.size() != size || m_picture.devicePixelRatio() != ratio || !(m_pictureLook == now)) {
        QImage picture(size, QImage::Format_ARGB32_Premultiplied);
        picture.setDevicePixelRatio(ratio);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        draw(painter, now);
        painter.end();
        m_picture = std::move(picture);
        m_pictureLook = now;
    }
    return DirectPaintNode::update(*this, old, [picture = m_picture](QPainter &painter) {
        painter.drawImage(QPointF(0, 0), picture);
    });
}

void HouseTopEdgeHighlight::draw(QPainter &painter, const Look &look)
{
    const QRectF &bounds = look.bounds;
    if (bounds.width() <= lineWidth || bounds.height() <= lineWidth)
        return;
    // Stroking the outline inset by half the line keeps the line's outer edge on the outline.
    const double inset = lineWidth / 2;
    const QRectF outline = bounds.adjusted(inset, inset, -inset, -inset);
    const double radius = std::clamp(look.radius - inset, 0.0, std::min(outline.width(), outline.height()) / 2);
    QPainterPath path;
    path.addRoundedRect(outline, radius, radius);

    QLinearGradient fade(QPointF(bounds.center().x(), bounds.top()),
                         QPointF(bounds.center().x(), bounds.top() + bounds.height() * look.fadeEnd));
    QColor transparent = look.color;
    transparent.setAlphaF(0);
    fade.setColorAt(0, look.color);
    fade.setColorAt(1, transparent);

    QPen pen(QBrush(fade), lineWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
}

} // namespace kit
