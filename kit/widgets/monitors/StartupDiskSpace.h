#pragma once

#include "kit/widgets/monitors/StorageLevel.h"

#include <QString>

#include <optional>

namespace kit {

// The room on the startup volume (the file system mounted at "/"). Always 0 ≤ `empty` ≤ `free`
// ≤ `total`; `free` may count space the system could purge, `empty` is free now.
struct StartupDiskSpace {
    QString name;
    qint64 free = 0;
    qint64 total = 0;
    qint64 empty = 0;

    bool operator==(const StartupDiskSpace &) const = default;

    // The name shown when the volume has no label.
    static QString unnamed();

    // Clamps the figures: a negative total is 0, `free` lies within 0 and `total`, and `empty`
    // (the given free, unclamped, when omitted) within 0 and the stored `free`.
    static StartupDiskSpace make(QString name, qint64 free, qint64 total, std::optional<qint64> empty = std::nullopt);

    // A space from what the system tells: none without a positive total or without either of the
    // two free figures, which stand in for each other when one is missing.
    static std::optional<StartupDiskSpace> fromFigures(std::optional<QString> name, std::optional<qint64> forImportantUse,
                                                       std::optional<qint64> available, std::optional<qint64> total);

    // Reads "/" now: `statvfs` for the figures (both free figures are the blocks available to
    // the user) and the root device's label for the name. Any thread; none when it fails.
    static std::optional<StartupDiskSpace> read();

    double usedFraction() const;
    qint64 purgeable() const;
    StorageLevel level() const;
};

} // namespace kit
