#pragma once

#include <QPointer>
#include <QQuickImageProvider>

namespace app {

class PanelPictures;

// Serves "app/<bundle id>" (percent-encoded) and "icon/<theme name>" as pixmaps of the size a
// view asks for; an unknown id or a gone `PanelPictures` gives an empty pixmap.
class PanelPictureImageProvider final : public QQuickImageProvider {
public:
    // The side of an icon when a view asks for no size.
    static constexpr int naturalSize = 32;

    explicit PanelPictureImageProvider(PanelPictures *pictures);

    QPixmap requestPixmap(const QString &id, QSize *size, const QSize &requestedSize) override;

private:
    QPointer<PanelPictures> m_pictures;
};

} // namespace app
