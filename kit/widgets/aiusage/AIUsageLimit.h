#pragma once

#include "kit/foundation/Date.h"
#include "kit/widgets/aiusage/AIUsageLevel.h"

#include <QString>

#include <optional>

namespace kit {

// One rate-limit window of a tool, as its source reports it.
struct AIUsageLimit {
    static constexpr qint64 sessionMinutes = 300;
    static constexpr qint64 weekMinutes = 10080;

    // The share of the window's allowance used, in percent; not clamped.
    double used = 0;
    std::optional<qint64> windowMinutes;
    std::optional<Date> resetsAt;
    // The title a source gives a limit that is no plain time window (a spending limit, one model).
    std::optional<QString> name;
    // Only a live Codex answer says a window has not begun yet.
    bool notStarted = false;

    AIUsageLevel level() const { return AIUsageLevels::fromPercent(used); }
    // The name, else a title from the window's length: "5 hours", "This week", "3 days" …
    QString title() const;
    // A plain window shorter than a day.
    bool isShort() const;
    // A window of a day or more, named or not.
    bool isLong() const;
    bool hasReset(Date now) const;
    // The limit's window is still running at `now`: its reset is unknown or later.
    bool isLive(Date now) const { return !hasReset(now); }

    friend bool operator==(const AIUsageLimit &, const AIUsageLimit &) = default;
};

} // namespace kit
