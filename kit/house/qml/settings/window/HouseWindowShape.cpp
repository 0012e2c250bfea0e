/*
 * Keeps a window's mask in step with its size, the radius and whether a compositor runs. Each
 * setter stores its value and calls apply() before it signals, and apply() builds the mask afresh,
 * so the properties may be set in any order.
 */
#include "kit/house/qml/settings/window/HouseWindowShape.h"

#include "kit/house/HouseSettingsMetrics.h"

#include <QPainterPath>
#include <QPolygon>

#include <algorithm>

namespace kit {

QRegion HouseWindowShape::outline(QSize size, double radius)
{
    if (size.isEmpty())
        return {};
    // Corners cannot exceed half the shorter side: for a 100 by 40 window, a length of 30 is cut
    // to 20.
    const double corner = std::min({HouseSettingsMetrics::length(radius), size.width() / 2.0, size.height() / 2.0});
    QPainterPath path;
    path.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(size)), corner, corner);
    return QRegion(path.toFillPolygon().toPolygon(), Qt::WindingFill);
}

void HouseWindowShape::setWindow(QWindow *window)
{
    if (m_window == window)
        return;
    // A window that is let go loses its mask, or it would stay cut to its last outline. One
    // already destroyed reads as null here and is skipped.
    if (m_window) {
        disconnect(m_widthWatch);
        disconnect(m_heightWatch);
        m_window->setMask({});
    }
    m_window = window;
    if (m_window) {
        // A mask does not grow with its window, so each size change needs a new one.
        m_widthWatch = connect(m_window, &QWindow::widthChanged, this, &HouseWindowShape::apply);
        m_heightWatch = connect(m_window, &QWindow::heightChanged, this, &HouseWindowShape::apply);
    }
    apply();
    Q_EMIT windowChanged();
}

void HouseWindowShape::setRadius(double radius)
{
    if (m_radius == radius)
        return;
    m_radius = radius;
    apply();
    Q_EMIT radiusChanged();
}

void HouseWindowShape::setCompositing(bool compositing)
{
    if (m_compositing == compositing)
        return;
    m_compositing = compositing;
    apply();
    Q_EMIT compositingChanged();
}

void HouseWindowShape::apply()
{
    // Values set before there is a window are kept, and setWindow() applies them later.
    if (!m_window)
        return;
    // An empty region clears the mask: the compositor blends the translucent corners itself.
    m_window->setMask(m_compositing ? QRegion() : outline(m_window->size(), m_radius));
}

} // namespace kit
