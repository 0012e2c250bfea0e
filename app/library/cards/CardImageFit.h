#pragma once

#include "app/common/pictures/ViewPictures.h"

#include <QObject>
#include <QSizeF>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace app {

// How a card draws an image copy's thumbnail: inside the picture area less a margin on every
// side, shrunk to fit and never enlarged past its size in points. Shared by the card's view (as
// the singleton CardImageFit) and the tests.
class CardImageFit final : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(CardImageFit)
    QML_SINGLETON

public:
    static constexpr double margin = 10;

    explicit CardImageFit(QObject *parent = nullptr) : QObject(parent) {}

    // The size at which a picture of `pixels` is drawn in a card picture `area` on a display of
    // `scale`; zero when either has no area.
    static QSizeF fittedSize(QSizeF pixels, QSizeF area, double scale);

    // The copy's thumbnail as the card draws it when it is decoded already: {image, width,
    // height}; empty while it is not (ask `pictures.requestThumbnail`). Loads nothing.
    Q_INVOKABLE QVariantMap picture(app::ViewPictures *pictures, const QString &id, QSizeF recorded, QSizeF area,
                                    double scale) const;
};

} // namespace app
