#pragma once

#include <QColor>
#include <QImage>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace app {

// The two-layer shadow under a glass card. It is drawn only outside the card's outline grown by
// half a point, so nothing darkens the translucent card itself, and reaches `reach` points out.
// The item covers the card grown by `reach` on every side.
class PanelGlassShadow : public QQuickPaintedItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(PanelGlassShadow)
    Q_PROPERTY(double cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY cornerRadiusChanged)
    Q_PROPERTY(QColor wide READ wide WRITE setWide NOTIFY coloursChanged)
    Q_PROPERTY(QColor tight READ tight WRITE setTight NOTIFY coloursChanged)
public:
    static constexpr double reach = 160;

    explicit PanelGlassShadow(QQuickItem *parent = nullptr);

    // The shadow of a card of `size` as an image `reach` larger on every side, painted once per
    // size, radius and colours and kept for the next card that asks.
    static QImage shadowImage(QSizeF size, double cornerRadius, const QColor &wide, const QColor &tight);
    // Blurs an image in place, close to a Gaussian of the given radius: a premultiplied one of
    // four bytes a pixel, or a coverage of one (Alpha8).
    static void blur(QImage &image, double radius);
    // The outline of a card, grown (or shrunk, for a negative `grow`) on every side.
    static QPainterPath outline(QRectF bounds, double cornerRadius, double grow);

    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius);
    QColor wide() const { return m_wide; }
    void setWide(const QColor &colour);
    QColor tight() const { return m_tight; }
    void setTight(const QColor &colour);

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void cornerRadiusChanged();
    void coloursChanged();

private:
    double m_cornerRadius = 0;
    QColor m_wide;
    QColor m_tight;
};

} // namespace app
