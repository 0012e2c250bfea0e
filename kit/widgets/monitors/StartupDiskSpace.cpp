/*
 * Builds the disk figures that the startup monitor publishes, starting from `statvfs` numbers and
 * a volume label. `read` gathers both, `fromFigures` refuses a volume without capacity and settles
 * missing values, and `make` puts the numbers in order. The derived values work on the stored
 * fields.
 */
#include "kit/widgets/monitors/StartupDiskSpace.h"

#include "kit/widgets/monitors/VolumeSpace.h"

#include <algorithm>

namespace kit {

QString StartupDiskSpace::unnamed()
{
    return QStringLiteral("System Disk");
}

StartupDiskSpace StartupDiskSpace::make(QString name, qint64 free, qint64 total, std::optional<qint64> empty)
{
    StartupDiskSpace space{.name = std::move(name)};
    space.total = std::max<qint64>(total, 0);
    space.free = std::min(std::max<qint64>(free, 0), space.total);
    // Each bound uses a field already clamped, so total, free and empty must be set in this order.
    // A free of 120 with a total of 100 and no empty figure gives 100 for all three.
    space.empty = std::min(space.free, std::max<qint64>(empty.value_or(free), 0));
    return space;
}

std::optional<StartupDiskSpace> StartupDiskSpace::fromFigures(std::optional<QString> name, std::optional<qint64> forImportantUse,
                                                              std::optional<qint64> available, std::optional<qint64> total)
{
    if (!total || *total <= 0 || (!forImportantUse && !available))
        return std::nullopt;
    const qint64 important = forImportantUse.value_or(available.value_or(0));
    const qint64 now = available.value_or(important);
    return make(name.value_or(unnamed()), important, *total, now);
}

std::optional<StartupDiskSpace> StartupDiskSpace::read()
{
    const std::optional<VolumeSpace> space = VolumeSpace::read(QStringLiteral("/"));
    if (!space)
        return std::nullopt;
    // The same figure goes in twice, so `purgeable` is 0 for a space read here.
    return fromFigures(rootVolumeLabel(QStringLiteral("/proc/self/mountinfo"), QStringLiteral("/dev/disk/by-label")),
                       space->available, space->available, space->total);
}

double StartupDiskSpace::usedFraction() const
{
    return storageUsedFraction(free, total);
}

qint64 StartupDiskSpace::purgeable() const
{
    return std::max<qint64>(free - empty, 0);
}

StorageLevel StartupDiskSpace::level() const
{
    if (total <= 0)
        return StorageLevel::roomy;
    // With 10 free of 100, used is 0.9 and the level `nearlyFull`.
    const double used = 1.0 - double(free) / double(total);
    return used <= 0 ? StorageLevel::roomy : storageLevel(used);
}

} // namespace kit
