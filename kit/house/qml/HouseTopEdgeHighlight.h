#pragma once

#include <QColor>
#include <QImage>
#include <QQuickPaintedItem>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

namespace kit {

// A 1-point line drawn inside a rounded outline, in `color` at the top edge and fading to
// nothing by `fadeEnd` of the height (22 % unless a card asks for more), so only the top and the
// upper ends of the sides show. It takes no clicks or hovers: they reach what lies beneath.
// Below the fade nothing shows, yet a painted item keeps a picture of its whole size: a tall
// card gives `outlineHeight` (the outline's height) and makes the item only as tall as the
// top part where the line shows, which draws the same pixels from a far smaller picture.
class HouseTopEdgeHighlight : public QQuickPaintedItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(TopEdgeHighlight)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY radiusChanged)
    Q_PROPERTY(double fadeEnd READ fadeEnd WRITE setFadeEnd NOTIFY fadeEndChanged)
    // The height of the outline drawn along, from the item's top; 0 (the default) for the
    // item's own height.
    Q_PROPERTY(double outlineHeight READ outlineHeight WRITE setOutlineHeight NOTIFY outlineHeightChanged)
public:
    static constexpr double lineWidth = 1.0;
    static constexpr double houseFadeEnd = 0.22;

    explicit HouseTopEdgeHighlight(QQuickItem *parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    double radius() const { return m_radius; }
    void setRadius(double radius);
    double fadeEnd() const { return m_fadeEnd; }
    void setFadeEnd(double fadeEnd);
    double outlineHeight() const { return m_outlineHeight; }
    void setOutlineHeight(double height);

    void paint(QPainter *painter) override;

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *data) override;

Q_SIGNALS:
    void colorChanged();
    void radiusChanged();
    void fadeEndChanged();
    void outlineHeightChanged();

private:
    // What the line is drawn from, as a value a drawing may keep.
    struct Look {
        QRectF bounds;
        QColor color;
        double radius = 0;
        double fadeEnd = 0;
        friend bool operator==(const Look &, const Look &) = default;
    };
    Look look() const;
    static void draw(QPainter &painter, const Look &look);

    // Where the window draws in software, the line as drawn, of the item's size, and what it
    // was drawn from. Written while the scene is synchronised, when the item is not in use.
    QImage m_picture;
    Look m_pictureLook;

    QColor m_color = Qt::white;
    double m_radius = 0;
    double m_fadeEnd = houseFadeEnd;
    double m_outlineHeight = 0;
};

} // namespace kit
