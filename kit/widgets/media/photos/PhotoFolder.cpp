#include "kit/widgets/media/photos/PhotoFolder.h"

#include "kit/documents/shelf/ShelfBookmark.h"
#include "kit/files/ScaledPicture.h"
#include "kit/foundation/IcuText.h"
#include "kit/foundation/StandardOrder.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QLocale>
#include <QMimeDatabase>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace kit {

namespace {

QStringView photoFileName(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    return QStringView(path).sliced(slash + 1);
}

bool isImageType(const QMimeType &type)
{
    if (type.name().startsWith("image/"_L1))
        return true;
    const QStringList ancestors = type.allAncestors();
    return std::any_of(ancestors.begin(), ancestors.end(), [](const QString &name) { return name.startsWith("image/"_L1); });
}

} // namespace

bool PhotoFolder::isImageFile(QStringView name)
{
    if (name.isEmpty() || name.startsWith(u'.'))
        return false;
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0 || dot == name.size() - 1)
        return false;
    // The name alone decides: the database is asked by extension, never about the file's bytes.
    static const QMimeDatabase types;
    const QMimeType type = types.mimeTypeForFile(name.toString(), QMimeDatabase::MatchExtension);
    return type.isValid() && !type.isDefault() && isImageType(type);
}

bool PhotoFolder::isRegularFile(const QString &path)
{
    return QFileInfo(path).isFile();
}

QStringList PhotoFolder::imageFiles(const QStringList &paths, const FileTest &where)
{
    // The name rule is applied before sorting, which gives the same list as sorting first (the
    // sort is stable), but sorts only the pictures of a folder that holds many other files.
    QStringList pictures;
    for (const QString &path : paths) {
        if (isImageFile(photoFileName(path)))
            pictures.append(path);
    }
    const StandardOrder order(icuLocale(QLocale()));
    std::stable_sort(pictures.begin(), pictures.end(), [&order](const QString &a, const QString &b) {
        return order.compare(photoFileName(a), photoFileName(b)) < 0;
    });
    // The file system is asked only about names that passed, and no further than needed.
    QStringList chosen;
    for (const QString &path : std::as_const(pictures)) {
        if (chosen.size() >= maxFiles)
            break;
        if (where(path))
            chosen.append(path);
    }
    return chosen;
}

QStringList PhotoFolder::contents(const QString &folder)
{
    // Without QDir::Hidden the names beginning with "." are left out; subfolders are not entered.
    QDirIterator entries(folder, QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    QStringList paths;
    while (entries.hasNext())
        paths.append(entries.next());
    return imageFiles(paths);
}

std::optional<QByteArray> PhotoFolder::bookmark(const QString &folder)
{
    return ShelfBookmark::make(folder);
}

std::optional<PhotoFolder::Resolved> PhotoFolder::resolve(const QByteArray &bookmark)
{
    const std::expected<ShelfBookmark::Resolved, int> found = ShelfBookmark::resolve(bookmark);
    if (!found)
        return std::nullopt;
    return Resolved{.path = found->path, .scoped = false};
}

std::optional<QImage> PhotoFolder::thumbnail(const QString &path, double pixels)
{
    return ScaledPicture::read(path, [pixels](QSize stored) { return thumbnailPixelSize(pixelSize(stored), pixels); });
}

int PhotoFolder::thumbnailPixelSize(std::optional<QSizeF> size, double pixels)
{
    // A size that is no number has nothing to cover: the smallest thumbnail.
    if (std::isnan(pixels))
        return smallestThumbnail;
    double side = pixels;
    if (size) {
        const double shorter = std::min(size->width(), size->height());
        const double longer = std::max(size->width(), size->height());
        if (shorter > 0)
            side = std::min({double(largestThumbnail), longer, pixels * longer / shorter});
    }
    // An unknown size is held to the same bound, so no request decodes a picture longer than that.
    side = std::round(std::min(side, double(largestThumbnail)));
    if (!(side >= smallestThumbnail))
        return smallestThumbnail;
    return int(side);
}

std::optional<QSizeF> PhotoFolder::pixelSize(QSize stored)
{
    if (!stored.isValid())
        return std::nullopt;
    return QSizeF(stored);
}

} // namespace kit
