/*
 * Finds where a shelf item's file is now by trying its bookmark first and its stored path second,
 * then checking the result against the trash and the file system. When a step fails, the state of
 * the item's volume and then the error code decide between waiting, unseen and gone.
 */
#include "kit/documents/shelf/ShelfLocation.h"

#include "kit/documents/shelf/SharedShelf.h"
#include "kit/documents/shelf/ShelfBookmark.h"

#include <QFile>

#include <cerrno>
#include <sys/stat.h>

namespace kit {

namespace {

std::optional<QString> itemPath(const ShelfItem &item)
{
    return item.path ? item.path : SharedShelf::pathFromBookmark(item.bookmark);
}

ShelfLocation unreachable(const ShelfItem &item, const ShelfPlaces &places, int error)
{
    const std::optional<QString> path = itemPath(item);
    // The volume is asked about before the error code, because a file on an unmounted disk fails
    // with a plain ENOENT and would otherwise read as gone.
    if (path && places.volumeIsMissing(*path))
        return ShelfLocation{.kind = ShelfLocation::Kind::waiting};
    // A rename scan cut short proves nothing either way.
    if (ShelfLocation::isPermissionDenied(error) || error == ShelfBookmark::scanCutShort)
        return ShelfLocation{.kind = ShelfLocation::Kind::unseen};
    return ShelfLocation{.kind = ShelfLocation::Kind::gone};
}

} // namespace

ShelfLocation ShelfLocation::locate(const ShelfItem &item, const ShelfPlaces &places)
{
    std::optional<QString> path;
    bool stale = false;
    int failure = 0;
    if (!item.bookmark.isEmpty()) {
        const auto resolved = ShelfBookmark::resolve(item.bookmark);
        if (resolved) {
            path = resolved->path;
            stale = resolved->stale;
        } else {
            failure = resolved.error();
        }
    }
    struct stat info {};
    // The stored path is tried when the bookmark is empty or did not resolve. A hit is marked
    // stale so that a new bookmark is made for it below.
    if (!path && item.path && ::stat(QFile::encodeName(*item.path).constData(), &info) == 0) {
        path = item.path;
        stale = true;
    }
    if (!path)
        return unreachable(item, places, failure);
    if (places.isInTrash(*path))
        return ShelfLocation{.kind = Kind::gone};
    if (::stat(QFile::encodeName(*path).constData(), &info) != 0)
        return unreachable(item, places, errno);
    if (!stale)
        return ShelfLocation{.kind = Kind::found, .path = *path, .refreshed = std::nullopt};
    return ShelfLocation{.kind = Kind::found, .path = *path, .refreshed = ShelfBookmark::make(*path)};
}

bool ShelfLocation::isPermissionDenied(int error)
{
    return error == EACCES || error == EPERM;
}

} // namespace kit
