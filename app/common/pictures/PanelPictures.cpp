/*
 * Gives views decoded thumbnails and icon addresses while the loading happens elsewhere. A view
 * can call `thumbnail`, which answers from what `peek` finds; on an empty map it calls
 * `requestThumbnail`, waits for `thumbnailReady` and asks again. Icons travel as addresses for the
 * provider that `install` adds, and two revision counters tell views when to ask for them anew.
 */
#include "app/common/pictures/PanelPictures.h"

#include "app/common/pictures/PanelAppIcons.h"
#include "app/common/pictures/PanelFileIcons.h"
#include "app/common/pictures/PanelPictureImageProvider.h"
#include "app/common/pictures/PanelRowPicture.h"
#include "app/common/pictures/PanelThumbnails.h"

#include <QQmlEngine>
#include <QUrl>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace app {

namespace {

// Escapes "/", "#" and "?" among others, so "a/b" becomes "a%2Fb" and cannot be mistaken for a
// further part of an address.
QString encoded(const QString &text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

} // namespace

PanelPictures::PanelPictures(PanelThumbnails &thumbnails, PanelAppIcons &appIcons, PanelFileIcons &fileIcons,
                             QObject *parent)
    : QObject(parent), m_thumbnails(thumbnails), m_appIcons(appIcons), m_fileIcons(fileIcons)
{
    connect(&m_fileIcons, &PanelFileIcons::refined, this, [this] {
        ++m_fileIconRevision;
        Q_EMIT fileIconRevisionChanged();
    });
}

void PanelPictures::install(QQmlEngine &engine)
{
    // The engine owns its image providers; this object may go first, which the provider notices.
    engine.removeImageProvider(imageProviderName);
    engine.addImageProvider(imageProviderName, new PanelPictureImageProvider(this));
}

QVariantMap PanelPictures::thumbnail(const QString &id, QSizeF recordedSize, double side, double scale) const
{
    const QUuid uuid = QUuid::fromString(id);
    // Malformed text parses to the null id, so it ends here with an empty map.
    if (uuid.isNull())
        return {};
    const std::optional<QImage> image = m_thumbnails.peek(uuid);
    if (!image)
        return {};
    const QSizeF picture = PanelPictureRules::pictureSize(recordedSize, image->size());
    const PanelPictureRules::ThumbnailGeometry geometry = PanelPictureRules::thumbnailGeometry(picture, side, scale);
    return {{u"image"_s, *image},
            {u"width"_s, geometry.size.width()},
            {u"height"_s, geometry.size.height()},
            {u"radius"_s, geometry.radius}};
}

void PanelPictures::requestThumbnail(const QString &id)
{
    const QUuid uuid = QUuid::fromString(id);
    if (uuid.isNull())
        return;
    m_thumbnails.request(uuid, this, [this, id](const std::optional<QImage> &image) {
        // A failed load is silent; a ready one is announced under the id string as the caller
        // spelled it.
        if (image)
            Q_EMIT thumbnailReady(id);
    });
}

void PanelPictures::appIconIndexChanged()
{
    // The icons are told before the signal goes out, since a handler may ask for one straight
    // away.
    m_appIcons.indexChanged();
    ++m_appIconRevision;
    Q_EMIT appIconRevisionChanged();
}

bool PanelPictures::hasAppIcon(const QString &bundleID)
{
    return m_appIcons.cachedAppIcon(bundleID).has_value();
}

QString PanelPictures::appIconSource(const QString &bundleID) const
{
    return u"image://"_s + imageProviderName + u"/app/"_s + encoded(bundleID);
}

QString PanelPictures::fileIconSource(const QString &path)
{
    return u"image://"_s + imageProviderName + u"/icon/"_s + encoded(m_fileIcons.iconName(path));
}

} // namespace app
