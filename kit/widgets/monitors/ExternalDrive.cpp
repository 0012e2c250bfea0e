/*
 * Turns the volumes the desktop reports into the sorted list of drives to show. externalDrives()
 * passes each volume through ExternalDrive::from(), which filters and names it, and make(), which
 * bounds the sizes so that the level functions get consistent numbers.
 */
#include "kit/widgets/monitors/ExternalDrive.h"

#include "kit/foundation/IcuText.h"
#include "kit/foundation/StandardOrder.h"
#include "kit/widgets/monitors/StorageLevel.h"

#include <QFileInfo>
#include <QLocale>

#include <algorithm>

namespace kit {

double ExternalDrive::usedFraction() const
{
    return storageUsedFraction(free, total);
}

bool ExternalDrive::isLow() const
{
    return storageIsLow(free, total);
}

ExternalDrive ExternalDrive::make(QString path, QString name, qint64 free, qint64 total)
{
    // The total is bounded first because it limits the free space: 120 free of 100 becomes 100 of
    // 100, and 50 free of -1 becomes 0 of 0.
    const qint64 capacity = std::max<qint64>(total, 0);
    return {.path = std::move(path), .name = std::move(name), .free = std::min(std::max<qint64>(free, 0), capacity), .total = capacity};
}

std::optional<ExternalDrive> ExternalDrive::from(const VolumeService::Volume &volume, std::optional<VolumeSpace> space)
{
    if (volume.mountPoint.isEmpty() || volume.mountPoint == QLatin1String("/") || volume.hintIgnore)
        return std::nullopt;
    // A built-in system partition is left out here, while a stick the desktop marks as system
    // stays because it is removable.
    if (volume.hintSystem && !volume.removable && !volume.ejectable)
        return std::nullopt;
    QString name = volume.label.isEmpty() ? QFileInfo(volume.mountPoint).fileName() : volume.label;
    const VolumeSpace room = space.value_or(VolumeSpace{});
    return make(volume.mountPoint, std::move(name), room.available, room.total);
}

std::vector<ExternalDrive> externalDrives(const std::vector<VolumeService::Volume> &volumes, const SpaceReader &space)
{
    std::vector<ExternalDrive> drives;
    for (const VolumeService::Volume &volume : volumes) {
        // Ask the file system only about volumes that are shown.
        if (!ExternalDrive::from(volume, std::nullopt))
            continue;
        // The second call repeats the filter with the same volume, so it differs from the first in
        // the sizes alone.
        if (std::optional<ExternalDrive> drive = ExternalDrive::from(volume, space(volume.mountPoint)))
            drives.push_back(std::move(*drive));
    }
    // The user's locale as the application knows it; ICU's own default follows the C locale's
    // rules, which put every capital first.
    const StandardOrder order(icuLocale(QLocale()));
    std::stable_sort(drives.begin(), drives.end(),
                     [&order](const ExternalDrive &a, const ExternalDrive &b) { return order.compare(a.name, b.name) < 0; });
    return drives;
}

} // namespace kit
