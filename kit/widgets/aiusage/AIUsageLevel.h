#pragma once

#include <QtGlobal>

#include <optional>

namespace kit {

// How close a limit is to being used up, ordered from plenty to nearly gone.
enum class AIUsageLevel { plenty = 0, low = 1, nearlyGone = 2 };

namespace AIUsageLevels {

// The level of a percentage rounded half away from zero: below 70 plenty, below 90 low, else
// nearly gone. A percentage that is not a number is nearly gone: nothing says there is room.
AIUsageLevel fromPercent(double percent);
// 0, 1 and 2 only.
std::optional<AIUsageLevel> fromRawValue(qint64 raw);

} // namespace AIUsageLevels

} // namespace kit
