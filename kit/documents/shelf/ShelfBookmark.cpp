/*
 * Makes and reads bookmarks that tie a path to a file's device and inode, so that a renamed file
 * can be found again. `make` writes the form that `recorded` checks, and both `recordedPath` and
 * `resolve` go through that check. `resolve` tries the recorded path first and lists its folder
 * just when another file, or none, is there.
 */
#include "kit/documents/shelf/ShelfBookmark.h"

#include "kit/files/PrivateFile.h"
#include "kit/foundation/Base64.h"
#include "kit/json/Json.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonObject>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace kit {

namespace {

struct Recorded {
    QString path;
    FileIdentity identity;
};

std::optional<Recorded> recorded(const QByteArray &bookmark)
{
    const std::optional<QByteArray> text = base64Decode(QByteArrayView(bookmark));
    if (!text)
        return std::nullopt;
    const json::Result<QJsonObject> object = json::parseObject(*text);
    // A missing or non-numeric "v" reads as 0 and so fails like any other version.
    if (!object || object->value("v"_L1).toInteger() != 1)
        return std::nullopt;
    const json::Result<qint64> device = json::Codec<qint64>::read(object->value("dev"_L1));
    const json::Result<qint64> inode = json::Codec<qint64>::read(object->value("ino"_L1));
    const QString path = object->value("path"_L1).toString();
    if (!device || !inode || !path.startsWith(u'/'))
        return std::nullopt;
    // `make` stores the unsigned numbers as signed ones of the same width, and the casts here
    // restore them: a stored -1 is 18446744073709551615 again.
    return Recorded{.path = path, .identity = {static_cast<quint64>(*device), static_cast<quint64>(*inode)}};
}

// Looks through at most `scanLimit` entries of `folder` for the file with that identity: its
// path, else `scanCutShort` when the folder held more, else the errno of the first failure.
std::expected<QString, int> renamedWithin(const QString &folder, const FileIdentity &identity, int failure)
{
    DIR *dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return std::unexpected(failure);
    // `failure` is the reason the caller already had; a folder that cannot be opened or holds no
    // match gives it back unchanged.
    std::expected<QString, int> found = std::unexpected(failure);
    qsizetype seen = 0;
    while (const dirent *entry = ::readdir(dir)) {
        // The count includes "." and "..". Exactly `scanLimit` entries are still looked through;
        // one more ends the search.
        if (++seen > ShelfBookmark::scanLimit) {
            found = std::unexpected(ShelfBookmark::scanCutShort);
            break;
        }
        // The inode in the listing sorts out other entries without a stat call. The stat then
        // confirms the device, since inode numbers repeat across file systems, and does not follow
        // links, so a link to the file is not taken for it.
        if (static_cast<quint64>(entry->d_ino) != identity.inode)
            continue;
        struct stat info {};
        if (::fstatat(::dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0
            && static_cast<quint64>(info.st_dev) == identity.device && static_cast<quint64>(info.st_ino) == identity.inode) {
            found = folder + u'/' + QFile::decodeName(entry->d_name);
            break;
        }
    }
    ::closedir(dir);
    return found;
}

} // namespace

std::optional<QByteArray> ShelfBookmark::make(const QString &path)
{
    if (!path.startsWith(u'/'))
        return std::nullopt;
    const std::optional<FileIdentity> identity = fileIdentity(path);
    if (!identity)
        return std::nullopt;
    const QJsonObject object{
        {"dev"_L1, static_cast<qint64>(identity->device)},
        {"ino"_L1, static_cast<qint64>(identity->inode)},
        {"path"_L1, path},
        {"v"_L1, 1},
    };
    return json::compact(object).toBase64();
}

std::optional<QString> ShelfBookmark::recordedPath(const QByteArray &bookmark)
{
    const std::optional<Recorded> found = recorded(bookmark);
    return found ? std::optional<QString>(found->path) : std::nullopt;
}

std::expected<ShelfBookmark::Resolved, int> ShelfBookmark::resolve(const QByteArray &bookmark)
{
    const std::optional<Recorded> found = recorded(bookmark);
    if (!found)
        return std::unexpected(EINVAL);
    // `errno` is cleared first and read right after the call, so a value left by earlier work is
    // not taken for the reason.
    errno = 0;
    const std::optional<FileIdentity> now = fileIdentity(found->path);
    const int failure = now ? 0 : errno;
    if (now && *now == found->identity)
        return Resolved{.path = found->path, .stale = false};
    // Being denied access does not show that the file moved, so no search follows.
    if (failure == EACCES || failure == EPERM)
        return std::unexpected(failure);
    // If another file now has the recorded path, `failure` is 0 and ENOENT stands in. A file
    // recorded as /d/a and renamed to /d/b comes back as /d/b, marked stale.
    std::expected<QString, int> renamed = renamedWithin(QFileInfo(found->path).path(), found->identity, failure != 0 ? failure : ENOENT);
    if (!renamed)
        return std::unexpected(renamed.error());
    return Resolved{.path = std::move(*renamed), .stale = true};
}

} // namespace kit
