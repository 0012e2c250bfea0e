#pragma once

#include "kit/foundation/EnumNames.h"

#include <array>
#include <optional>
#include <string_view>

namespace kit {

// How much token counting a view needs, in increasing order: none; every installed tool but
// Claude, and Claude only while its own two rate-limit windows are not both known; every
// installed tool that has a counter. The raw values are the cases' positions.
enum class AIUsageTokenPolicy { never, whenLimitsUnknown, always };

template <>
struct EnumNames<AIUsageTokenPolicy> {
    static constexpr std::array<std::string_view, 3> names{"never", "whenLimitsUnknown", "always"};
};

// What one view of the usage engine needs: token counts, and whether Codex itself is asked for
// its limits (which starts a Codex process, so only views that show Codex's limits ask).
struct AIUsageDemand {
    AIUsageTokenPolicy tokens = AIUsageTokenPolicy::never;
    bool asksCodex = false;

    // The policy of a raw value; nothing for any other number.
    static std::optional<AIUsageTokenPolicy> policy(int rawValue)
    {
        if (rawValue < 0 || rawValue >= static_cast<int>(enumCount<AIUsageTokenPolicy>()))
            return std::nullopt;
        return static_cast<AIUsageTokenPolicy>(rawValue);
    }

    friend bool operator==(const AIUsageDemand &, const AIUsageDemand &) = default;
};

// Limits read and watched, nothing counted, Codex not asked.
inline constexpr AIUsageDemand limitsOnlyDemand{};

} // namespace kit
