#pragma once

#include "kit/foundation/Date.h"
#include "kit/widgets/aiusage/AIUsageReport.h"
#include "kit/widgets/aiusage/AIUsageStatusLineState.h"
#include "kit/widgets/aiusage/AIUsageTool.h"

#include <QSet>

#include <optional>

namespace kit {

// What one pass of the usage reader finds, for the engine to merge into its snapshot.
struct AIUsageReaderLimits {
    // The tools found installed on this computer.
    QSet<AIUsageTool> installed;
    std::optional<AIUsageReport> claude;
    AIUsageStatusLineState statusLine;
    // Codex's limits from its newest session log.
    std::optional<AIUsageReport> codex;
    std::optional<Date> codexLastActive;

    friend bool operator==(const AIUsageReaderLimits &, const AIUsageReaderLimits &) = default;
};

} // namespace kit
