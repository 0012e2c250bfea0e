#include "app/panel/PanelGlassTopEdge.h"

#include "app/panel/PanelGlassShadow.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace app {

PanelGlassTopEdge::PanelGlassTopEdge(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAcceptedMouseButtons(Qt::NoButton);
    connect(this, &QQuickItem::widthChanged, this, [this] { update(); });
    connect(this, &QQuickItem::heightChanged, this, [this] { update(); });
}

void PanelGlassTopEdge::setCornerRadius(double radius)
{
    if (qFuzzyCompare(m_cornerRadius, radius))
        return;
    m_cornerRadius = radius;
    Q_EMIT cornerRadiusChanged();
    update();
}

void PanelGlassTopEdge::setColor(const QColor &colour)
{
    if (m_color == colour)
        return;
    m_color = colour;
    Q_EMIT colorChanged();
    update();
}

void PanelGlassTopEdge::paint(QPainter *painter)
{
    const QRectF bounds(0, 0, width(), height());
    if (bounds.width() <= 1 || bounds.height() <= 1)
        return;
    QLinearGradient fade(QPointF(bounds.center().x(), 0),
                         QPointF(bounds.center().x(), bounds.height() * fadeEnd(m_cornerRadius)));
    QColor clear = m_color;
    clear.setAlphaF(0);
    fade.setColorAt(0, m_color);
    fade.setColorAt(1, clear);
    QPen pen(QBrush(fade), 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(PanelGlassShadow::outline(bounds, m_cornerRadius, -0.5));
}

} // namespace app
