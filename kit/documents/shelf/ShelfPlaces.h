#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace kit {

// Where removable volumes are mounted and where trashed files go, in one table, so a file
// on an unplugged disk is told from a deleted one and a trashed file from a kept one.
struct ShelfPlaces {
    // Folders whose subfolders are volume roots: "/media/<user>/" holds "/media/<user>/Disk".
    QStringList volumeFolders;
    // The mount table in the form of /proc/self/mountinfo.
    QString mountInfo;
    // The user's trash folder ($XDG_DATA_HOME/Trash).
    QString trashFolder;
    // The user id that names a volume's own trash folder, ".Trash-<uid>".
    uint uid = 0;

    // The places of the running user.
    static ShelfPlaces standard();

    // The volume root a path lies under ("/mnt/disk" for "/mnt/disk/a/b"); nothing outside
    // the volume folders.
    std::optional<QString> volumeRoot(const QString &path) const;
    // The path lies on a volume whose root is absent or no mount point now. An unreadable
    // mount table counts as missing: an answer that makes no item go.
    bool volumeIsMissing(const QString &path) const;
    // A path component ".Trash", ".Trashes" or ".Trash-<uid>", or a path inside the trash folder.
    bool isInTrash(const QString &path) const;
};

} // namespace kit
