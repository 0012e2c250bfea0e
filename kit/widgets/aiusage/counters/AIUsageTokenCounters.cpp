/*
 * Maps each tool to its store below the home folder and builds the counter that reads it. `make`
 * takes its path from `storePath`, so a tool added to one switch needs its case in the other as
 * well.
 */
#include "kit/widgets/aiusage/counters/AIUsageTokenCounters.h"

#include "kit/widgets/aiusage/claude/AIUsageClaudeCounter.h"
#include "kit/widgets/aiusage/counters/AIUsageCopilotCounter.h"
#include "kit/widgets/aiusage/counters/AIUsageDroidCounter.h"
#include "kit/widgets/aiusage/counters/AIUsageGeminiCounter.h"
#include "kit/widgets/aiusage/counters/AIUsageOpenCodeCounter.h"

namespace kit::AIUsageTokenCounters {

QString storePath(AIUsageTool tool, const AIUsageHome &home)
{
    // There is no default case, so a compiler that warns about unhandled enum values points here
    // when a tool is added.
    switch (tool) {
    case AIUsageTool::claude:
        return home.path(QStringLiteral(".claude/projects"));
    case AIUsageTool::codex:
        // An empty path means the tool has no store; `make` pairs it with a null counter.
        return {};
    case AIUsageTool::gemini:
        return home.path(QStringLiteral(".gemini/tmp"));
    case AIUsageTool::opencode:
        return home.path(QStringLiteral(".local/share/opencode/opencode.db"));
    case AIUsageTool::copilot:
        return home.path(QStringLiteral(".copilot/session-store.db"));
    case AIUsageTool::droid:
        return home.path(QStringLiteral(".factory/sessions"));
    }
    return {};
}

std::unique_ptr<AIUsageTokenCounter> make(AIUsageTool tool, const AIUsageHome &home)
{
    const QString store = storePath(tool, home);
    switch (tool) {
    case AIUsageTool::claude:
        return std::make_unique<AIUsageClaudeCounter>(store);
    case AIUsageTool::codex:
        // The engine's constructor makes no token slot for a null counter.
        return nullptr;
    case AIUsageTool::gemini:
        return std::make_unique<AIUsageGeminiCounter>(store);
    case AIUsageTool::opencode:
        return std::make_unique<AIUsageOpenCodeCounter>(store);
    case AIUsageTool::copilot:
        return std::make_unique<AIUsageCopilotCounter>(store);
    case AIUsageTool::droid:
        return std::make_unique<AIUsageDroidCounter>(store);
    }
    return nullptr;
}

} // namespace kit::AIUsageTokenCounters
