#pragma once

#include <QImage>
#include <QPointer>
#include <QQuickImageProvider>
#include <QSize>
#include <QString>

namespace kit {

class PhotoSlideshow;

// Serves "<widget uuid>/<photo id>": the widget's current or previous picture while its frame
// holds it, scaled to the size the view asks for. The pictures are decoded already, so Qt
// calls this on the UI thread, where the slideshow lives.
class PhotoImageProvider final : public QQuickImageProvider {
public:
    explicit PhotoImageProvider(PhotoSlideshow &slideshow);

    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;

private:
    QPointer<PhotoSlideshow> m_slideshow;
};

} // namespace kit
