/*
 * Checks the answers a snapshot gives across tools: the tightest limit, the next reset, which
 * tools have tokens to show, and when two snapshots are equal. The list of installed tools steers
 * the look-ups, and reports are fetched from a table by tool. A fixed moment and a pinned calendar
 * keep week boundaries the same on every machine.
 */
#include "kit/widgets/aiusage/AIUsageSnapshot.h"

#include "tests/kit/widgets/aiusage/PinnedCalendars.h"

#include <gtest/gtest.h>

namespace {

using kit::AIUsageTool;

const kit::Date now = utc(2024, 5, 8, 10);
const kit::LocalCalendar calendar = pinnedCalendar("en_GB", "UTC");

kit::AIUsageReport reportWith(AIUsageTool tool, double used, double resetsIn)
{
    return kit::AIUsageReport{
        .tool = tool, .limits = {kit::AIUsageLimit{.used = used, .windowMinutes = 300, .resetsAt = now.adding(resetsIn)}}};
}

} // namespace

TEST(AIUsageSnapshot, TightestAndNextResetWalkTheInstalledTools)
{
    kit::AIUsageSnapshot snapshot;
    snapshot.installed = {AIUsageTool::codex, AIUsageTool::claude};
    snapshot.reports.insert(AIUsageTool::claude, reportWith(AIUsageTool::claude, 60, 600));
    snapshot.reports.insert(AIUsageTool::codex, reportWith(AIUsageTool::codex, 60, 300));
    // A report of a tool no longer installed is not looked at.
    snapshot.reports.insert(AIUsageTool::gemini, reportWith(AIUsageTool::gemini, 99, 60));

    const std::optional<kit::AIUsageSnapshot::Tightest> tightest = snapshot.tightest(now);
    ASSERT_TRUE(tightest);
    // Both installed tools stand at 60, so the order of installed decides: codex is first there,
    // though its report was inserted second.
    EXPECT_EQ(tightest->tool, AIUsageTool::codex);
    // Codex resets after 300 seconds, claude after 600; the 60 seconds of gemini are passed over,
    // as it is not installed.
    EXPECT_EQ(snapshot.nextReset(now), now.adding(300));
    EXPECT_EQ(kit::AIUsageSnapshot{}.tightest(now), std::nullopt);
}

TEST(AIUsageSnapshot, TokenToolsAreTheCountedOthersStillShowingTokens)
{
    // Taken from the same moment and calendar as the call below, so these counts belong to the
    // present week.
    const kit::Date weekStart = kit::AIUsageTokenUse::weekStartFor(now, calendar);
    kit::AIUsageSnapshot snapshot;
    snapshot.installed = {AIUsageTool::claude, AIUsageTool::gemini, AIUsageTool::droid, AIUsageTool::copilot};
    kit::AIUsageReport claude{.tool = AIUsageTool::claude, .tokens = kit::AIUsageTokenUse{.weekStart = weekStart, .week = 5}};
    kit::AIUsageReport gemini{.tool = AIUsageTool::gemini,
                              .tokens = kit::AIUsageTokenUse{.windowStart = now.adding(-6 * 3600),
                                                              .window = 3,
                                                              .weekStart = weekStart.adding(-7 * 86400),
                                                              .week = 8}};
    kit::AIUsageReport droid{.tool = AIUsageTool::droid, .tokens = kit::AIUsageTokenUse{.weekStart = weekStart, .week = 2}};
    snapshot.reports = {{AIUsageTool::claude, claude}, {AIUsageTool::gemini, gemini}, {AIUsageTool::droid, droid},
                        {AIUsageTool::copilot, kit::AIUsageReport{.tool = AIUsageTool::copilot}}};
    // Only droid is left. Claude has tokens this week but is not a token-only tool, gemini's
    // window began six hours ago and its week is the previous one, so both of its counts have run
    // out, and copilot has no tokens at all.
    EXPECT_EQ(snapshot.tokenTools(now, calendar), QList<AIUsageTool>{AIUsageTool::droid});
}

TEST(AIUsageSnapshot, EqualityKeepsTheOrderOfInstalledOnly)
{
    kit::AIUsageSnapshot first, second;
    first.installed = {AIUsageTool::claude, AIUsageTool::codex};
    second.installed = {AIUsageTool::codex, AIUsageTool::claude};
    EXPECT_NE(first, second);

    // With the installed lists made equal, the snapshots differ only in the order their reports
    // are inserted, which must not matter.
    second.installed = first.installed;
    first.reports.insert(AIUsageTool::claude, reportWith(AIUsageTool::claude, 1, 60));
    first.reports.insert(AIUsageTool::codex, reportWith(AIUsageTool::codex, 2, 60));
    second.reports.insert(AIUsageTool::codex, reportWith(AIUsageTool::codex, 2, 60));
    second.reports.insert(AIUsageTool::claude, reportWith(AIUsageTool::claude, 1, 60));
    EXPECT_EQ(first, second);

    const kit::AIUsageSnapshot fresh;
    EXPECT_FALSE(fresh.looked || fresh.codexChecked || fresh.claudeStatusLine.connected
                 || fresh.claudeStatusLine.scriptMissing || fresh.claudeStatusLine.seen);
    EXPECT_TRUE(fresh.installed.isEmpty() && fresh.reports.isEmpty() && fresh.counting.isEmpty());
    // Being connected is not enough to be ready: a missing script rules it out.
    EXPECT_FALSE((kit::AIUsageStatusLineState{.connected = true, .scriptMissing = true}.isReady()));
}
