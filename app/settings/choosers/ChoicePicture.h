#pragma once

#include <QColor>
#include <QList>
#include <QQuickPaintedItem>
#include <QRectF>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QPainter;

namespace app {

// The small drawn pictures of the appearance and panel-size choosers: a miniature window in the
// light or dark look (or both halves for "system"), and a miniature panel on a desktop for each
// panel size. Every colour is fixed: a light picture stays light in a dark window. Drawn with
// the painter, clipped to the picture's rounded frame, so the software renderer draws it alike.
class ChoicePicture : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    // "system", "light" or "dark" (96 × 62), or "compact", "regular" or "large" (150 × 84).
    Q_PROPERTY(QString choice READ choice WRITE setChoice NOTIFY choiceChanged)

public:
    // One filled shape of a picture, in the picture's points.
    struct Shape {
        QRectF rect;
        double radius = 0; // a capsule's is half its height
        QColor colour;
        friend bool operator==(const Shape &, const Shape &) = default;
    };
    // The shapes of a panel-size picture after its desktop, and of an appearance picture after
    // its background(s), in drawing order. Empty for a choice that is none of the six.
    static QList<Shape> shapes(const QString &choice);
    // The backgrounds of an appearance picture (one, or two halves).
    static QList<Shape> backgrounds(const QString &choice);
    static QSizeF size(const QString &choice);
    // The panel-size picture's preview width, none for a size without a preview.
    static std::optional<double> previewWidth(const QString &size);

    explicit ChoicePicture(QQuickItem *parent = nullptr);

    QString choice() const { return m_choice; }
    void setChoice(const QString &choice);
    void paint(QPainter *painter) override;

Q_SIGNALS:
    void choiceChanged();

private:
    QString m_choice;
};

} // namespace app
