#pragma once

#include <QColor>
#include <QImage>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class QPainterPath;

namespace app {

// The two-layer shadow under a glass card. It is drawn only outside the card's outline grown by
// half a point, so nothing darkens the translucent card itself. The item covers the card grown
// by `reach` on every side; the shadow itself ends `margin` points out.
//
// Blurring a shadow the size of a card cost the first show of the panel a hundred milliseconds,
// and its painted copies as much memory as the window. Away from the corners a card's shadow is
// the same along each edge, so the shadow is blurred once for a small card of the same corners
// and drawn as a nine-patch: corners as they are, the middle row and column stretched along the
// edges. The result is the shadow blurred at full size, pixel for pixel.
class PanelGlassShadow : public QQuickItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(PanelGlassShadow)
    Q_PROPERTY(double cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY cornerRadiusChanged)
    Q_PROPERTY(QColor wide READ wide WRITE setWide NOTIFY coloursChanged)
    Q_PROPERTY(QColor tight READ tight WRITE setTight NOTIFY coloursChanged)
public:
    static constexpr double reach = 160;

    // A shadow to draw as a nine-patch: `border.width()` pixels on the left and the right and
    // `border.height()` at the top and the bottom are drawn as they are, the one column and row
    // between them stretched; a border of 0 stretches nothing that way. Its image is the shadow
    // of a card `margin()` pixels in from every side.
    struct Tile {
        QImage image;
        QSize border;
    };

    explicit PanelGlassShadow(QQuickItem *parent = nullptr);

    // How far the shadow reaches out of the card, at most (below it, where it falls).
    static int margin();
    // The shadow of a card of `size`, blurred at that size: an image `margin()` larger on every
    // side.
    static QImage cardShadow(QSizeF size, double cornerRadius, const QColor &wide, const QColor &tight);
    // The shadow of a card of `size` as a nine-patch, made once per radius and colours and kept
    // for the next card that asks. Along a side too short to have a straight stretch between
    // its corners the shadow has the card's own length, with nothing to stretch.
    static Tile tile(QSizeF size, double cornerRadius, const QColor &wide, const QColor &tight);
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

Q_SIGNALS:
    void cornerRadiusChanged();
    void coloursChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    double m_cornerRadius = 0;
    QColor m_wide;
    QColor m_tight;
    // The picture the scene graph's texture was made from.
    qint64 m_textureKey = 0;
};

} // namespace app
