/*
 * Answers questions about a path from a table of places: which volume it lies on, whether that
 * volume is mounted, and whether the path is in a trash folder. The standard table is built from
 * the running user's name and id. The volume check first cuts the path down to its volume root,
 * then looks for that root on disk and in the mount table.
 */
#include "kit/documents/shelf/ShelfPlaces.h"

#include "kit/documents/common/SharedFolder.h"
#include "kit/files/PrivateFile.h"
#include "kit/process/ProcFile.h"

#include <QDir>

#include <pwd.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace kit {

namespace {

// Mount points in mountinfo escape space, tab, newline and backslash as three octal digits.
QString unescapedMountPoint(const QByteArray &field)
{
    QByteArray plain;
    plain.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        // A backslash needs three characters after it to be an escape; one nearer the end is
        // copied as it stands. In "My\040Disk" the digits 040 are octal for 32, so the result is
        // "My Disk".
        if (field[i] == '\\' && i + 3 < field.size()) {
            bool ok = false;
            const int code = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                plain.append(static_cast<char>(code));
                i += 3;
                continue;
            }
        }
        plain.append(field[i]);
    }
    return QString::fromUtf8(plain);
}

} // namespace

ShelfPlaces ShelfPlaces::standard()
{
    QString user;
    if (const passwd *entry = ::getpwuid(::getuid()))
        user = QString::fromLocal8Bit(entry->pw_name);
    QStringList folders{u"/Volumes/"_s, u"/mnt/"_s};
    // Without a user name the per-user folders are left out, since they would otherwise come out
    // as "/media//".
    if (!user.isEmpty())
        folders << u"/media/"_s + user + u'/' << u"/run/media/"_s + user + u'/';
    return ShelfPlaces{.volumeFolders = folders,
                       .mountInfo = u"/proc/self/mountinfo"_s,
                       .trashFolder = SharedFolder::standard().base + u"/Trash"_s,
                       .uid = ::getuid()};
}

std::optional<QString> ShelfPlaces::volumeRoot(const QString &path) const
{
    for (QString folder : volumeFolders) {
        // The closing slash makes the prefix test stop at a whole component, so "/mnt" does not
        // match "/mntold/a".
        if (!folder.endsWith(u'/'))
            folder += u'/';
        if (!path.startsWith(folder))
            continue;
        const QString name = path.mid(folder.size()).section(u'/', 0, 0);
        if (!name.isEmpty())
            return folder + name;
    }
    return std::nullopt;
}

bool ShelfPlaces::volumeIsMissing(const QString &path) const
{
    const std::optional<QString> root = volumeRoot(path);
    if (!root)
        return false;
    if (!fileIdentity(*root))
        return true;
    const std::optional<QByteArray> table = readMountTable(mountInfo);
    if (!table)
        return true;
    // An unmounted volume can leave its empty folder behind, so a root that exists must also be
    // listed as a mount point to count as present.
    for (const QByteArray &line : table->split('\n')) {
        // "id parent major:minor root mount-point options …": the fifth field.
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() > 4 && unescapedMountPoint(fields[4]) == *root)
            return false;
    }
    return true;
}

bool ShelfPlaces::isInTrash(const QString &path) const
{
    const QString ownTrash = u".Trash-"_s + QString::number(uid);
    const QStringList components = path.split(u'/', Qt::SkipEmptyParts);
    for (const QString &component : components) {
        if (component == ".Trash"_L1 || component == ".Trashes"_L1 || component == ownTrash)
            return true;
    }
    const QString trash = QDir::cleanPath(trashFolder);
    // Both sides are cleaned so that ".." and doubled slashes cannot change the answer. The trash
    // folder itself does not count as inside.
    return !trash.isEmpty() && QDir::cleanPath(path).startsWith(trash + u'/');
}

} // namespace kit
