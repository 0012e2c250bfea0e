/*
 * Resolves an image address in three steps: drop a revision suffix, split at the first slash into
 * kind and name, then find the icon and render it. An unknown kind leaves the icon null and yields
 * an empty pixmap.
 */
#include "app/common/pictures/PictureImageProvider.h"

#include "app/common/pictures/AppIcons.h"
#include "app/common/pictures/FileIcons.h"
#include "app/common/pictures/ViewPictures.h"

#include <QUrl>

using namespace Qt::StringLiterals;

namespace app {

PictureImageProvider::PictureImageProvider(ViewPictures *pictures)
    : QQuickImageProvider(QQuickImageProvider::Pixmap), m_pictures(pictures)
{
}

QPixmap PictureImageProvider::requestPixmap(const QString &id, QSize *size, const QSize &requestedSize)
{
    int side = naturalSize;
    // The longer side asked for wins, up to 1024: 48 × 0 gives 48, 2000 × 10 gives 1024.
    if (requestedSize.width() > 0 || requestedSize.height() > 0)
        side = std::min(std::max(requestedSize.width(), requestedSize.height()), 1024);
    QIcon icon;
    // A view may add "#<revision>" to ask again after a change; names are percent-encoded, so a
    // "#" or "?" only ever starts such a suffix.
    QString address = id;
    for (const char16_t mark : {u'#', u'?'}) {
        if (const qsizetype at = address.indexOf(mark); at >= 0)
            address.truncate(at);
    }
    const qsizetype slash = address.indexOf(u'/');
    const QString kind = address.left(slash);
    // Decoded only after the suffix is cut and the kind split off, so an escaped "#" or "/" in the
    // name survives.
    const QString rest = slash < 0 ? QString() : QUrl::fromPercentEncoding(address.mid(slash + 1).toUtf8());
    if (kind == u"app"_s && m_pictures) {
        if (std::optional<QIcon> app = m_pictures->appIcons().cachedAppIcon(rest))
            icon = *app;
    } else if (kind == u"icon"_s) {
        icon = FileIcons::iconNamed(rest);
    }
    QPixmap pixmap = icon.isNull() ? QPixmap() : icon.pixmap(QSize(side, side));
    if (size)
        *size = pixmap.size();
    return pixmap;
}

} // namespace app
