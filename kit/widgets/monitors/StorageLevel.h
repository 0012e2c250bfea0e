#pragma once

#include "kit/foundation/EnumNames.h"

#include <QString>

namespace kit {

// How full a volume is, as a storage widget colours it.
enum class StorageLevel { roomy, nearlyFull, full };

// `full` above 95 % used, `nearlyFull` above 85 %, else `roomy`; a fraction that is not a number
// is `roomy`.
StorageLevel storageLevel(double usedFraction);

// Whether less than a tenth of a volume is free; never for a volume without capacity.
bool storageIsLow(qint64 free, qint64 total);

// The fraction of a volume in use, 0 to 1; 0 for a volume without capacity.
double storageUsedFraction(qint64 free, qint64 total);

// A byte count as a storage widget shows it: the file-size text, with a negative count as 0.
QString storageSizeText(qint64 bytes);

template <>
struct EnumNames<StorageLevel> {
    static constexpr std::array<std::string_view, 3> names{"roomy", "nearlyFull", "full"};
};

} // namespace kit
