#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

#include <algorithm>

namespace app {

// The bright line along a glass card's top edge: the outline shrunk by half a point, stroked one
// point wide, brightest at the top and faded out at `fadeEnd(cornerRadius)` of the card's height.
class PanelGlassTopEdge : public QQuickPaintedItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(PanelGlassTopEdge)
    Q_PROPERTY(double cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY cornerRadiusChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
public:
    explicit PanelGlassTopEdge(QQuickItem *parent = nullptr);

    // Rounder cards fade further down, never past half their height.
    static double fadeEnd(double cornerRadius) { return std::min(2 * cornerRadius / 120, 0.5); }

    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius);
    QColor color() const { return m_color; }
    void setColor(const QColor &colour);

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void cornerRadiusChanged();
    void colorChanged();

private:
    double m_cornerRadius = 0;
    QColor m_color;
};

} // namespace app
