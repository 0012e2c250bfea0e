#pragma once

#include <QPointer>
#include <QQuickImageProvider>

namespace app {

class ViewPictures;

// Serves "app/<bundle id>" (percent-encoded) and "icon/<theme name>" as pixmaps of the size a
// view asks for; an unknown id or a gone `ViewPictures` gives an empty pixmap.
class PictureImageProvider final : public QQuickImageProvider {
public:
    // The side of an icon when a view asks for no size.
    static constexpr int naturalSize = 32;

    explicit PictureImageProvider(ViewPictures *pictures);

    QPixmap requestPixmap(const QString &id, QSize *size, const QSize &requestedSize) override;

private:
    QPointer<ViewPictures> m_pictures;
};

} // namespace app
