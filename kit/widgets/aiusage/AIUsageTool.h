#pragma once

#include "kit/foundation/EnumNames.h"

#include <QString>
#include <QStringView>

#include <array>
#include <optional>
#include <string_view>

namespace kit {

// The command-line AI coding tools whose usage the kit reads, in the order the widgets list
// them. Only Claude and Codex have rate limits the kit can read; the others have token counts.
enum class AIUsageTool { claude, codex, gemini, opencode, copilot, droid };

template <>
struct EnumNames<AIUsageTool> {
    static constexpr std::array<std::string_view, 6> names{"claude", "codex", "gemini", "opencode", "copilot", "droid"};
    // The long titles.
    static constexpr std::array<std::string_view, 6> titles{"Claude Code", "Codex", "Gemini CLI", "OpenCode", "Copilot CLI",
                                                            "Droid"};
};

namespace AIUsageTools {

// The raw value, which is also the tool's identity: "claude" … "droid".
QString rawValue(AIUsageTool tool);
// Exactly one of the six raw values, compared as written; nothing for any other text.
std::optional<AIUsageTool> fromRawValue(QStringView text);

QString title(AIUsageTool tool);
QString shortTitle(AIUsageTool tool);
// The name of the symbol that stands for the tool; views map it to a picture of their own.
QString symbol(AIUsageTool tool);
// Whether the kit reads the tool's rate limits (Claude and Codex) rather than only its tokens.
bool hasLimits(AIUsageTool tool);

// The tools after Codex, which only have token counts.
const std::array<AIUsageTool, 4> &tokenOnlyTools();

} // namespace AIUsageTools

} // namespace kit
