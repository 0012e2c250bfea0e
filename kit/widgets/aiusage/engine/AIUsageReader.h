#pragma once

#include "kit/concurrency/Worker.h"
#include "kit/foundation/Date.h"
#include "kit/widgets/aiusage/claude/AIUsageClaudeConfig.h"
#include "kit/widgets/aiusage/codex/AIUsageCodexLog.h"
#include "kit/widgets/aiusage/AIUsageHome.h"
#include "kit/widgets/aiusage/engine/AIUsageReaderLimits.h"
#include "kit/widgets/aiusage/AIUsageTool.h"

#include <QList>
#include <QString>

#include <optional>

namespace kit {

// Answers, in one pass over files, which AI tools are installed, what Claude's plan and limits
// are (from its status-line bridge or the figures its configuration cached, whichever is
// newer) and what Codex's newest session log says. Between passes it keeps the Claude results
// with their files' modification dates, so unchanged files are not parsed again, and the
// Codex log's offset, so the log is read on from where the last pass stopped.
//
// Everything but `queue` is touched only by tasks of the reader's queue
// ("app.orlanthe.ai-usage.limits"); `read` runs on the caller's thread, which must be that queue.
class AIUsageReader {
public:
    // How often a file was parsed, for tests.
    struct Statistics {
        int configReads = 0;
        int bridgeReads = 0;
    };

    explicit AIUsageReader(AIUsageHome home);

    Worker &queue() { return m_queue; }

    // One pass over the configured tools, in their order; `codexHint` is the Codex log that
    // changed last, when the caller knows it.
    AIUsageReaderLimits read(const QList<AIUsageTool> &tools, const std::optional<QString> &codexHint);
    // Whether a tool's files are in the home folder.
    bool isInstalled(AIUsageTool tool) const;

    // Forgets Claude's configuration and bridge reports and their stamps.
    void forgetClaude();
    // Makes the next pass read both Claude files even when they look unchanged.
    void clearStamps();
    // Forgets the Codex log, so the next pass reads it from its start.
    void forgetCodexLog() { m_codexLog = AIUsageCodexLog{}; }

    const Statistics &statistics() const { return m_statistics; }

private:
    AIUsageHome m_home;
    // The modification dates the two Claude files had when their results were settled.
    std::optional<Date> m_configStamp;
    std::optional<AIUsageClaudeConfig::Result> m_config;
    std::optional<Date> m_bridgeStamp;
    std::optional<AIUsageReport> m_bridge;
    AIUsageCodexLog m_codexLog;
    Statistics m_statistics;
    // Last, so that it ends first: a pass still running uses the fields above.
    Worker m_queue{QStringLiteral("app.orlanthe.ai-usage.limits"), Worker::finish};
};

} // namespace kit
