/*
 * Sorts percentages into levels and checks raw numbers before casting them.
 */
#include "kit/widgets/aiusage/AIUsageLevel.h"

#include <cmath>

namespace kit::AIUsageLevels {

AIUsageLevel fromPercent(double percent)
{
    const double rounded = std::round(percent);
    // 69.4 rounds to 69 and is plenty, 69.5 rounds to 70 and is low.
    if (rounded < 70)
        return AIUsageLevel::plenty;
    if (rounded < 90)
        return AIUsageLevel::low;
    return AIUsageLevel::nearlyGone;
}

std::optional<AIUsageLevel> fromRawValue(qint64 raw)
{
    if (raw < 0 || raw > 2)
        return std::nullopt;
    return static_cast<AIUsageLevel>(raw);
}

} // namespace kit::AIUsageLevels
