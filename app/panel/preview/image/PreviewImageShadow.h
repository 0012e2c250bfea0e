#pragma once

#include <QColor>
#include <QImage>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace app {

// The soft shadow under a previewed picture: a rounded rectangle of the picture's size in
// sRGB (30, 30, 70) at 0.14, blurred 12 and dropped 8 down, the same in light and dark. Painted,
// so it draws alike in every scene graph backend. The item covers the picture grown by `reach`
// on every side.
class PreviewImageShadow : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY cornerRadiusChanged)
    Q_PROPERTY(double reach READ shadowReach CONSTANT)
public:
    static constexpr double reach = 32;
    static constexpr double blurRadius = 12;
    static constexpr double down = 8;
    static QColor colour() { return QColor::fromRgbF(30 / 255.f, 30 / 255.f, 70 / 255.f, 0.14f); }

    explicit PreviewImageShadow(QQuickItem *parent = nullptr);

    // The shadow of a picture of `size` as an image `reach` larger on every side.
    static QImage shadowImage(QSizeF size, double cornerRadius);

    double shadowReach() const { return reach; }
    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius);

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void cornerRadiusChanged();

private:
    double m_cornerRadius = 0;
    // The last shadow painted: a preview shows one picture, whose size changes rarely.
    QImage m_painted;
    QSizeF m_paintedSize;
    double m_paintedRadius = -1;
};

} // namespace app
