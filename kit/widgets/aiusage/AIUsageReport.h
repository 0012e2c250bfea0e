#pragma once

#include "kit/foundation/Date.h"
#include "kit/foundation/EnumNames.h"
#include "kit/widgets/aiusage/AIUsageLimit.h"
#include "kit/widgets/aiusage/AIUsageTokenUse.h"
#include "kit/widgets/aiusage/AIUsageTool.h"

#include <QList>
#include <QString>

#include <array>
#include <optional>
#include <string_view>

namespace kit {

// Where a report's limits came from: Codex asked at the time, Claude's status-line bridge,
// the figures cached in Claude's configuration, the newest Codex session log, or nowhere.
enum class AIUsageSource { live, statusLine, cache, log, none };

template <>
struct EnumNames<AIUsageSource> {
    static constexpr std::array<std::string_view, 5> names{"live", "statusLine", "cache", "log", "none"};
};

// The usage of one tool: its plan, its rate limits as their source gave them, and its tokens.
// Limits are never pruned in place; the queries leave out the windows that have ended by the
// moment they are given.
struct AIUsageReport {
    using Source = AIUsageSource;

    AIUsageTool tool = AIUsageTool::claude;
    std::optional<QString> plan;
    QList<AIUsageLimit> limits;
    std::optional<Date> asOf;
    Source source = Source::none;
    // The credit balance as the Codex reader words it; none for every other source.
    std::optional<QString> credits;
    std::optional<AIUsageTokenUse> tokens;
    // The latest activity known apart from the token counts.
    std::optional<Date> lastActive;

    // The limits whose windows still run at `now`, in stored order.
    QList<AIUsageLimit> liveLimits(Date now) const;
    // The first live plain window shorter than a day: the five-hour session window.
    std::optional<AIUsageLimit> shortLimit(Date now) const;
    // The first live unnamed window of a day or more; when all are named, the most used.
    std::optional<AIUsageLimit> longLimit(Date now) const;
    // The most used live limit that has started.
    std::optional<AIUsageLimit> tightestLimit(Date now) const;
    // The earliest reset after `now`, of any limit or of the token window.
    std::optional<Date> nextReset(Date now) const;
    // Whether the limits were measured no more than two minutes before the last counted use.
    bool limitsAreCurrent() const;
    std::optional<Date> lastActivity() const;

    friend bool operator==(const AIUsageReport &, const AIUsageReport &) = default;
};

// Of the limits, in order, the one with the highest `used`; an earlier one wins a tie, and a
// `used` that is not a number never wins.
std::optional<AIUsageLimit> mostUsedLimit(const QList<AIUsageLimit> &limits);

} // namespace kit
