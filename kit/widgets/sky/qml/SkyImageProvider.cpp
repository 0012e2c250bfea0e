#include "kit/widgets/sky/qml/SkyImageProvider.h"

#include "kit/widgets/sky/PellmarDawn.h"
#include "kit/widgets/sky/PellmarMark.h"

namespace kit {

namespace {

QImage markImage(QStringView id)
{
    const qsizetype slash = id.indexOf(u'/');
    if (slash < 0)
        return {};
    bool ok = false;
    const double side = id.sliced(slash + 1).toDouble(&ok);
    if (!ok)
        return {};
    const QStringView kind = id.first(slash);
    if (kind == u"height")
        return PellmarMark::imageOfHeight(side);
    if (kind == u"width")
        return PellmarMark::imageOfWidth(side);
    return {};
}

} // namespace

SkyImageProvider::SkyImageProvider(Kind kind)
    // Rendering the dawn's SVG at full size and scaling it take far longer than a frame, so every
    // request is answered on Qt Quick's image loader thread, never on the UI thread.
    : QQuickImageProvider(QQuickImageProvider::Image, QQmlImageProviderBase::ForceAsynchronousImageLoading)
    , m_kind(kind)
{
}

QImage SkyImageProvider::requestImage(const QString &id, QSize *size, const QSize &requestedSize)
{
    QImage image;
    if (m_kind == Kind::mark) {
        image = markImage(id);
    } else {
        image = PellmarDawn::provide();
        if (!image.isNull() && requestedSize.isValid() && !requestedSize.isEmpty()) {
            const QImage filled = image.scaled(requestedSize, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
            image = filled.copy((filled.width() - requestedSize.width()) / 2,
                                (filled.height() - requestedSize.height()) / 2, requestedSize.width(),
                                requestedSize.height());
        }
    }
    if (size)
        *size = image.size();
    return image;
}

} // namespace kit
