/*
 * Splits an image id into a kind and a source id, finds that source among those the monitor holds
 * at that moment, and returns its artwork or icon. An unknown kind, a source that has gone or a
 * missing picture gives a null image.
 */
#include "kit/widgets/media/qml/NowPlayingImageProvider.h"

#include "kit/widgets/media/NowPlayingMonitor.h"
#include "kit/widgets/media/qml/ProvidedImage.h"

using namespace Qt::StringLiterals;

namespace kit {

NowPlayingImageProvider::NowPlayingImageProvider(NowPlayingMonitor &monitor)
    : QQuickImageProvider(QQuickImageProvider::Image), m_monitor(&monitor)
{
}

QImage NowPlayingImageProvider::requestImage(const QString &id, QSize *size, const QSize &requestedSize)
{
    const qsizetype slash = id.indexOf(u'/');
    if (!m_monitor || slash < 0)
        return {};
    const QString kind = id.left(slash);
    // Only the first slash splits, so a source id may hold slashes itself: "artwork/a/b" asks for
    // the artwork of "a/b".
    const QString sourceID = id.mid(slash + 1);
    std::optional<QImage> image;
    for (const NowPlayingSource &source : m_monitor->sources()) {
        if (source.id() != sourceID)
            continue;
        if (kind == "artwork"_L1)
            image = m_monitor->artwork(source);
        else if (kind == "icon"_L1)
            image = m_monitor->icon(source);
        break;
    }
    return image ? providedImage(*image, size, requestedSize) : QImage();
}

} // namespace kit
