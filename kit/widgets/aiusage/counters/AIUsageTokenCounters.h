#pragma once

#include "kit/widgets/aiusage/AIUsageHome.h"
#include "kit/widgets/aiusage/files/AIUsageTokenCounter.h"
#include "kit/widgets/aiusage/AIUsageTool.h"

#include <QString>

#include <memory>

namespace kit {

// Where each tool keeps the store its tokens are counted from, and the counter that reads it.
namespace AIUsageTokenCounters {

// Below the home folder: Claude's projects, Gemini's chats (one folder per project, a "chats"
// folder in each), OpenCode's and Copilot's databases, Droid's sessions. Codex has none.
QString storePath(AIUsageTool tool, const AIUsageHome &home);

// The counter of a tool over its store in the home folder; none for Codex. Nothing on disk is
// looked at, so a counter over a store that does not exist counts nothing.
std::unique_ptr<AIUsageTokenCounter> make(AIUsageTool tool, const AIUsageHome &home);

} // namespace AIUsageTokenCounters

} // namespace kit
