/*
 * Supplies each tool's names, symbol and kind of figures. Raw values and long titles come from the
 * enum's own name tables, while short titles and symbols come from `facts`, indexed by the
 * enumerator's number. The rows must therefore stay in step with the enum.
 */
#include "kit/widgets/aiusage/AIUsageTool.h"

namespace kit::AIUsageTools {

namespace {

struct ToolFacts {
    std::string_view shortTitle;
    std::string_view symbol;
};

// One row per tool, in declaration order.
constexpr std::array<ToolFacts, 6> facts{{
    {"Claude", "asterisk"},
    {"Codex", "terminal.fill"},
    {"Gemini", "sparkle"},
    {"OpenCode", "curlybraces"},
    {"Copilot", "airplane"},
    {"Droid", "cpu"},
}};

QString latin1(std::string_view text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

const ToolFacts &factsOf(AIUsageTool tool)
{
    const auto index = static_cast<std::size_t>(tool);
    // A number outside the table falls back to row 0 instead of reading past the end.
    return facts[index < facts.size() ? index : 0];
}

} // namespace

QString rawValue(AIUsageTool tool)
{
    return enumName(tool);
}

std::optional<AIUsageTool> fromRawValue(QStringView text)
{
    return enumFromName<AIUsageTool>(text);
}

QString title(AIUsageTool tool)
{
    return enumTitle(tool);
}

QString shortTitle(AIUsageTool tool)
{
    return latin1(factsOf(tool).shortTitle);
}

QString symbol(AIUsageTool tool)
{
    return latin1(factsOf(tool).symbol);
}

// Names its tools, whereas `tokenOnlyTools` goes by position after Codex; a change to the enum has
// to keep the two in agreement.
bool hasLimits(AIUsageTool tool)
{
    return tool == AIUsageTool::claude || tool == AIUsageTool::codex;
}

const std::array<AIUsageTool, 4> &tokenOnlyTools()
{
    // Filled at compile time, where a fifth tool after Codex would index past the array and stop
    // the build.
    static constexpr std::array<AIUsageTool, 4> tools = [] {
        std::array<AIUsageTool, 4> after{};
        std::size_t next = 0;
        for (AIUsageTool tool : allCases<AIUsageTool>())
            if (tool > AIUsageTool::codex)
                after[next++] = tool;
        return after;
    }();
    return tools;
}

} // namespace kit::AIUsageTools
