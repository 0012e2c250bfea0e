#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace kit {

// A 1-point line drawn inside a rounded outline, in `color` at the top edge and fading to
// nothing by 22 % of the height, so only the top and the upper ends of the sides show. It
// takes no clicks or hovers: they reach what lies beneath.
class HouseTopEdgeHighlight : public QQuickPaintedItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(TopEdgeHighlight)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY radiusChanged)
public:
    static constexpr double lineWidth = 1.0;
    static constexpr double fadeEnd = 0.22;

    explicit HouseTopEdgeHighlight(QQuickItem *parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    double radius() const { return m_radius; }
    void setRadius(double radius);

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void colorChanged();
    void radiusChanged();

private:
    QColor m_color = Qt::white;
    double m_radius = 0;
};

} // namespace kit
