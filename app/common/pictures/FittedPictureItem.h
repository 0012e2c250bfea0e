#pragma once

#include <QColor>
#include <QImage>
#include <QQuickPaintedItem>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace app {

// A picture stretched to the item, clipped to rounded corners (never rounder than a quarter of
// the shorter side) and ringed by a 0.5 line just inside its edge. Painted, so the rounding
// needs no shader and draws alike in every scene graph backend.
class FittedPictureItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(FittedPicture)
    // A QImage; anything else (null, undefined) shows no picture.
    Q_PROPERTY(QVariant image READ image WRITE setImage NOTIFY imageChanged)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged)
    Q_PROPERTY(QColor ring READ ring WRITE setRing NOTIFY ringChanged)
public:
    explicit FittedPictureItem(QQuickItem *parent = nullptr);

    QVariant image() const { return m_image; }
    void setImage(const QVariant &image);
    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);
    QColor ring() const { return m_ring; }
    void setRing(const QColor &ring);

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void imageChanged();
    void radiusChanged();
    void ringChanged();

private:
    QImage m_image;
    qreal m_radius = 0;
    QColor m_ring = Qt::transparent;
};

} // namespace app
