/*
 * Stands between the views and the three picture stores. Thumbnails are pulled: `thumbnail` looks
 * only in the cache, `requestThumbnail` fills it, and `thumbnailReady` marks the moment to look
 * again. Icons are handed out as address strings, which `PictureImageProvider` later takes apart
 * and turns into pixmaps. When icons change, a revision counter goes up and its signal tells bound
 * views to ask again.
 */
#include "app/common/pictures/ViewPictures.h"

#include "app/common/pictures/AppIcons.h"
#include "app/common/pictures/FileIcons.h"
#include "app/common/pictures/PictureImageProvider.h"
#include "app/common/pictures/RowPicture.h"
#include "app/common/pictures/ThumbnailCache.h"

#include <QQmlEngine>
#include <QUrl>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace app {

namespace {

// The provider splits at the first "/" and cuts at "#" or "?", so those must arrive escaped: "a#b"
// is sent as "a%23b".
QString encoded(const QString &text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

} // namespace

ViewPictures::ViewPictures(ThumbnailCache &thumbnails, AppIcons &appIcons, FileIcons &fileIcons,
                             QObject *parent)
    : QObject(parent), m_thumbnails(thumbnails), m_appIcons(appIcons), m_fileIcons(fileIcons)
{
    connect(&m_fileIcons, &FileIcons::refined, this, [this] {
        ++m_fileIconRevision;
        Q_EMIT fileIconRevisionChanged();
    });
}

void ViewPictures::install(QQmlEngine &engine)
{
    // The engine owns its image providers; this object may go first, which the provider notices.
    engine.removeImageProvider(imageProviderName);
    engine.addImageProvider(imageProviderName, new PictureImageProvider(this));
}

QVariantMap ViewPictures::thumbnail(const QString &id, QSizeF recordedSize, double side, double scale) const
{
    const QUuid uuid = QUuid::fromString(id);
    if (uuid.isNull())
        return {};
    const std::optional<QImage> image = m_thumbnails.peek(uuid);
    if (!image)
        return {};
    const QSizeF picture = PictureRules::pictureSize(recordedSize, image->size());
    const PictureRules::ThumbnailGeometry geometry = PictureRules::thumbnailGeometry(picture, side, scale);
    return {{u"image"_s, *image},
            {u"width"_s, geometry.size.width()},
            {u"height"_s, geometry.size.height()},
            {u"radius"_s, geometry.radius}};
}

void ViewPictures::requestThumbnail(const QString &id)
{
    const QUuid uuid = QUuid::fromString(id);
    if (uuid.isNull())
        return;
    // A thumbnail already in the cache answers inside this call, so `thumbnailReady` can be
    // emitted before `requestThumbnail` returns. A failed one emits nothing and may be asked for
    // again.
    m_thumbnails.request(uuid, this, [this, id](const std::optional<QImage> &image) {
        if (image)
            Q_EMIT thumbnailReady(id);
    });
}

void ViewPictures::appIconIndexChanged()
{
    // Must come before the signal: a handler may call `hasAppIcon` at once.
    m_appIcons.indexChanged();
    ++m_appIconRevision;
    Q_EMIT appIconRevisionChanged();
}

bool ViewPictures::hasAppIcon(const QString &bundleID)
{
    return m_appIcons.cachedAppIcon(bundleID).has_value();
}

QString ViewPictures::appIconSource(const QString &bundleID) const
{
    return u"image://"_s + imageProviderName + u"/app/"_s + encoded(bundleID);
}

QString ViewPictures::fileIconSource(const QString &path)
{
    // Holds the icon's name, not the path, so a file whose icon is refined needs a new address:
    // ask again when `fileIconRevision` changes.
    return u"image://"_s + imageProviderName + u"/icon/"_s + encoded(m_fileIcons.iconName(path));
}

} // namespace app
