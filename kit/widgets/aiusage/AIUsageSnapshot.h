#pragma once

#include "kit/foundation/Date.h"
#include "kit/widgets/aiusage/AIUsageLimit.h"
#include "kit/widgets/aiusage/AIUsageReport.h"
#include "kit/widgets/aiusage/AIUsageStatusLineState.h"
#include "kit/widgets/aiusage/AIUsageTool.h"

#include <QHash>
#include <QList>
#include <QSet>

#include <optional>

namespace kit {

// What the usage engine publishes: the installed tools, a report for each of them, and how
// far the counting has come. The engine publishes a new snapshot only when it differs.
struct AIUsageSnapshot {
    struct Tightest {
        AIUsageTool tool = AIUsageTool::claude;
        AIUsageLimit limit;
        friend bool operator==(const Tightest &, const Tightest &) = default;
    };

    // The engine has applied at least one reader pass.
    bool looked = false;
    // In the order of the engine's configuration.
    QList<AIUsageTool> installed;
    // A tool has a report only while it is installed.
    QHash<AIUsageTool, AIUsageReport> reports;
    // Tools whose first token count is running.
    QSet<AIUsageTool> counting;
    // Tools counted at least once.
    QSet<AIUsageTool> counted;
    // Codex's limits have been looked for at least once.
    bool codexChecked = false;
    AIUsageStatusLineState claudeStatusLine;

    // The most used started limit over the installed tools; the earlier tool wins a tie.
    std::optional<Tightest> tightest(Date now) const;
    std::optional<Date> nextReset(Date now) const;
    // The installed tools other than Claude and Codex whose tokens, brought up to `now`, still
    // show a week or a window.
    QList<AIUsageTool> tokenTools(Date now, const LocalCalendar &calendar = LocalCalendar::current()) const;

    friend bool operator==(const AIUsageSnapshot &, const AIUsageSnapshot &) = default;
};

} // namespace kit
