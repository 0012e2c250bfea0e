/*
 * Checks what a usage report answers about its limits at a given moment: which are still live,
 * which one is the short, the long or the tightest, when the next reset comes, and whether the
 * figures are still current. Reports are built in place, with times set as offsets in seconds from
 * one fixed moment, so the boundary cases fall exactly on the second.
 */
#include "kit/widgets/aiusage/AIUsageReport.h"

#include "tests/kit/widgets/aiusage/PinnedCalendars.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using kit::AIUsageLimit;
using kit::AIUsageReport;

const kit::Date now = utc(2024, 5, 8, 10);

// The offset is in seconds from the fixed moment; 0 makes a limit that resets exactly then.
AIUsageLimit window(double used, qint64 minutes, double resetsIn, std::optional<QString> name = std::nullopt)
{
    return AIUsageLimit{.used = used, .windowMinutes = minutes, .resetsAt = now.adding(resetsIn), .name = name};
}

} // namespace

TEST(AIUsageReport, LimitsResettingNowHaveEnded)
{
    const AIUsageReport report{.tool = kit::AIUsageTool::codex, .limits = {window(50, 300, 0), window(60, 10080, 0)}};
    EXPECT_TRUE(report.liveLimits(now).isEmpty());
    EXPECT_EQ(report.shortLimit(now), std::nullopt);
    EXPECT_EQ(report.longLimit(now), std::nullopt);
    EXPECT_EQ(report.tightestLimit(now), std::nullopt);
    EXPECT_EQ(report.nextReset(now), std::nullopt);
    // One second earlier both limits are still live, so their reset is the next one.
    EXPECT_EQ(report.nextReset(now.adding(-1)), now);
}

TEST(AIUsageReport, LongLimitPrefersTheFirstUnnamedThenTheMostUsed)
{
    // An unnamed long limit wins however little it is used, 5 against a named 95, and among
    // unnamed ones the first wins, 10 before 90. Only when all are named does use decide, with a
    // tie going to the first. A 300-minute limit is never taken as the long one.
    const struct {
        const char *name;
        QList<AIUsageLimit> limits;
        std::optional<double> used;
    } rows[] = {
        {"unnamed_first_in_order", {window(10, 10080, 60), window(90, 10080, 60)}, 10},
        {"unnamed_beats_named", {window(95, 10080, 60, u"Opus"_s), window(5, 2880, 60)}, 5},
        {"named_tie_keeps_the_first", {window(40, 10080, 60, u"A"_s), window(40, 10080, 60, u"B"_s)}, 40},
        {"named_most_used", {window(40, 10080, 60, u"A"_s), window(55, 10080, 60, u"B"_s)}, 55},
        {"short_only", {window(40, 300, 60)}, std::nullopt},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const AIUsageReport report{.limits = row.limits};
        const std::optional<AIUsageLimit> limit = report.longLimit(now);
        EXPECT_EQ(limit ? std::optional(limit->used) : std::nullopt, row.used);
    }
}

TEST(AIUsageReport, TightestLimitSkipsLimitsNotStarted)
{
    AIUsageLimit fresh = window(0, 300, 60);
    fresh.notStarted = true;
    EXPECT_EQ((AIUsageReport{.limits = {fresh}}.tightestLimit(now)), std::nullopt);
    EXPECT_EQ((AIUsageReport{.limits = {fresh}}.liveLimits(now).size()), 1);
    const AIUsageReport report{.limits = {fresh, window(30, 300, 60), window(70, 10080, 60), window(70, 60, 60)}};
    // The first of the two limits at 70 is returned.
    EXPECT_EQ(report.tightestLimit(now), window(70, 10080, 60));
    // Not having started rules a limit out as the tightest, but not as the short one.
    EXPECT_EQ(report.shortLimit(now), fresh);
}

TEST(AIUsageReport, NextResetCountsTheTokenWindow)
{
    // The token window lasts five hours, so one begun four hours ago ends in 3600 seconds. Begun
    // five hours ago, it ends at this very moment and no longer counts.
    const kit::AIUsageTokenUse recent{.windowStart = now.adding(-4 * 3600)};
    EXPECT_EQ((AIUsageReport{.tokens = recent}.nextReset(now)), now.adding(3600));
    const kit::AIUsageTokenUse ended{.windowStart = now.adding(-5 * 3600)};
    EXPECT_EQ((AIUsageReport{.tokens = ended}.nextReset(now)), std::nullopt);
    // The earlier of the two ends wins: the tokens' 3600 seconds before the limit's 7200.
    EXPECT_EQ((AIUsageReport{.limits = {window(1, 300, 7200)}, .tokens = recent}.nextReset(now)), now.adding(3600));
}

TEST(AIUsageReport, LimitsAreCurrentWithinTwoMinutesOfTheLastUse)
{
    const kit::Date ten = utc(2024, 5, 8, 10);
    const auto usedAt = [](kit::Date last) { return kit::AIUsageTokenUse{.lastUsed = last}; };
    // Exactly 120 seconds after the reading is still current; 121 is not.
    EXPECT_TRUE((AIUsageReport{.asOf = ten, .tokens = usedAt(ten.adding(120))}.limitsAreCurrent()));
    EXPECT_FALSE((AIUsageReport{.asOf = ten, .tokens = usedAt(ten.adding(121))}.limitsAreCurrent()));
    EXPECT_TRUE((AIUsageReport{.asOf = ten}.limitsAreCurrent()));
    // Tokens were used but the limits carry no time of reading, so they cannot be called current.
    EXPECT_FALSE((AIUsageReport{.tokens = usedAt(ten)}.limitsAreCurrent()));
    EXPECT_EQ((AIUsageReport{.tokens = usedAt(ten), .lastActive = now}.lastActivity()), ten);
    EXPECT_EQ((AIUsageReport{.lastActive = now}.lastActivity()), now);
    // A new report knows nothing.
    const AIUsageReport fresh;
    EXPECT_EQ(fresh.source, kit::AIUsageSource::none);
    EXPECT_TRUE(fresh.limits.isEmpty());
    EXPECT_FALSE(fresh.plan || fresh.credits || fresh.tokens);
}
