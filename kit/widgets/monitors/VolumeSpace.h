#pragma once

#include <QString>

#include <optional>

namespace kit {

// The room on one mounted file system, as `statvfs` tells it. Linux has no space that the
// system could purge on demand, so what is available to the user is all there is.
struct VolumeSpace {
    qint64 available = 0;
    qint64 total = 0;

    bool operator==(const VolumeSpace &) const = default;

    // The block counts times the fragment size, saturated at the largest byte count instead of
    // wrapping; none when the file system cannot be asked.
    static std::optional<VolumeSpace> read(const QString &path);
    static VolumeSpace fromBlocks(unsigned long long availableBlocks, unsigned long long totalBlocks,
                                  unsigned long long fragmentSize);
};

// The label of the block device mounted at "/", found among the links of `byLabelFolder`
// (udev's /dev/disk/by-label) by the device number that `mountInfo` (/proc/self/mountinfo) gives
// the root; none without a labelled root.
std::optional<QString> rootVolumeLabel(const QString &mountInfo, const QString &byLabelFolder);

// The device number ("major:minor") of a mount and where it is mounted.
struct MountLine {
    QString device;
    QString mountPoint;
};
// The line of a mountinfo file that mounts "/" (the last, which is the one that shows), read a
// line at a time with the kernel's octal escapes of blanks undone.
std::optional<MountLine> rootMountLine(const QString &mountInfo);

// A name as udev writes it into a link: "\x20" stands for a space.
QString udevUnescaped(const QString &name);

} // namespace kit
