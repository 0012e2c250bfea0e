/*
 * Combines the reports of the single tools into answers for all installed ones. Each query walks
 * `installed` in its order, looks the tool up in `reports` and passes over one without a report.
 * The work on a single tool is left to its report or its token summary, so only the comparison
 * between tools happens here.
 */
#include "kit/widgets/aiusage/AIUsageSnapshot.h"

namespace kit {

std::optional<AIUsageSnapshot::Tightest> AIUsageSnapshot::tightest(Date now) const
{
    std::optional<Tightest> chosen;
    for (AIUsageTool tool : installed) {
        const auto report = reports.constFind(tool);
        if (report == reports.cend())
            continue;
        const std::optional<AIUsageLimit> limit = report->tightestLimit(now);
        if (limit && (!chosen || limit->used > chosen->limit.used))
            chosen = Tightest{tool, *limit};
    }
    return chosen;
}

std::optional<Date> AIUsageSnapshot::nextReset(Date now) const
{
    std::optional<Date> earliest;
    for (AIUsageTool tool : installed) {
        const auto report = reports.constFind(tool);
        if (report == reports.cend())
            continue;
        const std::optional<Date> reset = report->nextReset(now);
        if (reset && (!earliest || *reset < *earliest))
            earliest = reset;
    }
    return earliest;
}

QList<AIUsageTool> AIUsageSnapshot::tokenTools(Date now, const LocalCalendar &calendar) const
{
    QList<AIUsageTool> tools;
    for (AIUsageTool tool : installed) {
        if (tool == AIUsageTool::claude || tool == AIUsageTool::codex)
            continue;
        const auto report = reports.constFind(tool);
        if (report == reports.cend() || !report->tokens)
            continue;
        // The stored summary may describe a window or week that is over by now, so it is brought
        // up to date before the test; a tool with nothing but last week's tokens then drops out.
        const AIUsageTokenUse use = report->tokens->current(now, calendar);
        if (use.week != 0 || use.window != 0)
            tools.append(tool);
    }
    return tools;
}

} // namespace kit
