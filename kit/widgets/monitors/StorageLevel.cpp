#include "kit/widgets/monitors/StorageLevel.h"

#include "kit/files/FileSizeText.h"

#include <algorithm>
#include <cmath>

namespace kit {

StorageLevel storageLevel(double usedFraction)
{
    // Written so that a fraction that is not a number fails both comparisons.
    if (usedFraction > 0.95)
        return StorageLevel::full;
    if (usedFraction > 0.85)
        return StorageLevel::nearlyFull;
    return StorageLevel::roomy;
}

bool storageIsLow(qint64 free, qint64 total)
{
    return total > 0 && double(free) / double(total) < 0.1;
}

double storageUsedFraction(qint64 free, qint64 total)
{
    if (total <= 0)
        return 0;
    return std::clamp(1.0 - double(free) / double(total), 0.0, 1.0);
}

QString storageSizeText(qint64 bytes)
{
    return fileSizeText(std::max<qint64>(bytes, 0));
}

} // namespace kit
