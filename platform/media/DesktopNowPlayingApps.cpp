/*
 * Gives the now-playing monitor two callbacks that turn an application id into a display name and
 * an icon, and finds the media bridge program on disk. Both callbacks share one AppLookups, so
 * asking for the name and then the icon searches the desktop entries once. Icons are loaded from
 * disk at each request.
 */
#include "platform/media/DesktopNowPlayingApps.h"

#include "platform/desktop/DesktopEntryIndex.h"
#include "platform/desktop/IconThemeLookup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>

using namespace Qt::StringLiterals;

namespace platform {

namespace {

constexpr int iconSide = IconThemeLookup::preferredSize;

struct AppLookups {
    std::shared_ptr<IconThemeLookup> icons;
    QStringList folders;
    QLocale locale;
    QHash<QString, std::optional<DesktopEntryIndex::Entry>> entries;

    // A miss is stored as an empty optional, so an unknown id is not searched for again. The
    // reference points into the hash and should not be kept across another call, which may insert
    // and move entries.
    const std::optional<DesktopEntryIndex::Entry> &entry(const QString &appID)
    {
        auto found = entries.find(appID);
        if (found == entries.end())
            found = entries.insert(appID, DesktopEntryIndex::find(appID, folders, locale));
        return *found;
    }
};

std::optional<QImage> picture(const QString &path)
{
    QImageReader reader(path);
    // The limit is in megabytes: a picture that would need more memory once decoded fails to read
    // and gives no icon.
    reader.setAllocationLimit(32);
    // A scalable picture has no size of its own worth drawing at; others keep theirs.
    if (!reader.size().isValid() || reader.format() == "svg")
        reader.setScaledSize(QSize(iconSide, iconSide));
    QImage image;
    if (!reader.read(&image) || image.isNull())
        return std::nullopt;
    return image;
}

} // namespace

kit::NowPlayingMonitor::Apps desktopNowPlayingApps(std::shared_ptr<IconThemeLookup> icons, QStringList folders,
                                                   QLocale locale)
{
    auto lookups = std::make_shared<AppLookups>(AppLookups{std::move(icons), std::move(folders), std::move(locale), {}});
    kit::NowPlayingMonitor::Apps apps;
    apps.displayName = [lookups](const QString &appID) -> std::optional<QString> {
        const auto &entry = lookups->entry(appID);
        return entry ? std::optional(entry->name) : std::nullopt;
    };
    apps.icon = [lookups](const QString &appID) -> std::optional<QImage> {
        const auto &entry = lookups->entry(appID);
        if (!entry || !entry->icon || entry->icon->isEmpty())
            return std::nullopt;
        const QString &icon = *entry->icon;
        // An absolute path is used directly; a bare name needs the icon theme, and without one
        // there is no icon.
        const auto path = QDir::isAbsolutePath(icon) ? std::optional(icon)
                          : lookups->icons               ? lookups->icons->file(icon)
                                                         : std::nullopt;
        return path ? picture(*path) : std::nullopt;
    };
    return apps;
}

std::optional<QString> mediaBridgePath(const QString &folder)
{
    const QString base = folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder;
    const QFileInfo bridge(base + u"/pellmar-media-bridge"_s);
    if (!bridge.isFile() || !bridge.isExecutable())
        return std::nullopt;
    return bridge.absoluteFilePath();
}

} // namespace platform
