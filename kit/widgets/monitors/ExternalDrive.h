#pragma once

#include "kit/widgets/monitors/VolumeService.h"
#include "kit/widgets/monitors/VolumeSpace.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace kit {

// One mounted external volume. Always 0 ≤ `free` ≤ `total`; identified by its mount point.
struct ExternalDrive {
    QString path;
    QString name;
    qint64 free = 0;
    qint64 total = 0;

    bool operator==(const ExternalDrive &) const = default;

    const QString &id() const { return path; }
    double usedFraction() const;
    bool isLow() const;

    static ExternalDrive make(QString path, QString name, qint64 free, qint64 total);

    // The drive a mounted file system shows as, or none: never the root, nothing the desktop is
    // told to ignore, and a system volume only on a drive that is removable or ejectable. Its name
    // is the label, else the mount point's last component; no space read gives 0 of 0.
    static std::optional<ExternalDrive> from(const VolumeService::Volume &volume, std::optional<VolumeSpace> space);
};

using SpaceReader = std::function<std::optional<VolumeSpace>(const QString &path)>;

// The drives of `volumes` in the file manager's order of names (case aside, numbers by value),
// drives of equal names in the order mounted.
std::vector<ExternalDrive> externalDrives(const std::vector<VolumeService::Volume> &volumes, const SpaceReader &space);

} // namespace kit
