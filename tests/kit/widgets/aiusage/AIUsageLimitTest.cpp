/*
 * Pins down how usage figures become levels and titles, and how the tools and their names map to
 * each other. The checks are mostly tables of input and expected result, run against pure
 * functions and limits built on the spot, so no state passes from one test to the next.
 */
#include "kit/widgets/aiusage/AIUsageLimit.h"
#include "kit/widgets/aiusage/AIUsageReport.h"
#include "kit/widgets/aiusage/AIUsageTool.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Qt::StringLiterals;

using kit::AIUsageLevel;

// Percentages are rounded first and compared after: 69.49 becomes 69 and is plenty, 69.5 becomes
// 70 and is low, 89.5 becomes 90 and is nearly gone. Not-a-number counts as nearly gone, so an
// unreadable figure never looks like room to spare.
TEST(AIUsageLimit, LevelsRoundHalfAwayFromZero)
{
    const struct {
        double percent;
        AIUsageLevel level;
    } rows[] = {
        {69.4, AIUsageLevel::plenty},       {69.49, AIUsageLevel::plenty},     {69.5, AIUsageLevel::low},
        {89.4, AIUsageLevel::low},          {89.5, AIUsageLevel::nearlyGone}, {150, AIUsageLevel::nearlyGone},
        {-20, AIUsageLevel::plenty},        {-0.5, AIUsageLevel::plenty},
        {std::numeric_limits<double>::quiet_NaN(), AIUsageLevel::nearlyGone},
        {std::numeric_limits<double>::infinity(), AIUsageLevel::nearlyGone},
        {-std::numeric_limits<double>::infinity(), AIUsageLevel::plenty},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.percent);
        EXPECT_EQ(kit::AIUsageLevels::fromPercent(row.percent), row.level);
        // The limit must reach the same level as the direct conversion.
        EXPECT_EQ((kit::AIUsageLimit{.used = row.percent}.level()), row.level);
    }
    EXPECT_EQ(kit::AIUsageLevels::fromRawValue(2), AIUsageLevel::nearlyGone);
    EXPECT_EQ(kit::AIUsageLevels::fromRawValue(3), std::nullopt);
    EXPECT_EQ(kit::AIUsageLevels::fromRawValue(-1), std::nullopt);
    EXPECT_LT(AIUsageLevel::plenty, AIUsageLevel::low);
}

TEST(AIUsageLimit, TitlesComeFromTheNameOrTheWindow)
{
    const struct {
        // Whole hours and days get their own unit: 90 stays in minutes, 180 is 3 hours. One day
        // still reads as 24 hours, days start to show at 2880, and 10080 is the week. Zero and
        // negative lengths give a title as well.
        std::optional<qint64> minutes;
        QString title;
    } rows[] = {
        {std::nullopt, u"Usage"_s}, {0, u"0 days"_s},       {60, u"1 hour"_s},      {90, u"90 minutes"_s},
        {45, u"45 minutes"_s},      {180, u"3 hours"_s},    {300, u"5 hours"_s},    {1440, u"24 hours"_s},
        {2880, u"2 days"_s},        {4320, u"3 days"_s},    {10080, u"This week"_s}, {-60, u"-1 hours"_s},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.title.toStdString());
        EXPECT_EQ((kit::AIUsageLimit{.windowMinutes = row.minutes}.title()), row.title);
    }
    // The name wins over the window, which alone would read 5 hours, and it also keeps a
    // 300-minute limit from being short. A name does not keep a limit from being long.
    const kit::AIUsageLimit spend{.used = 10, .windowMinutes = 300, .name = u"Spend limit"_s};
    EXPECT_EQ(spend.title(), u"Spend limit"_s);
    EXPECT_FALSE(spend.isShort());
    EXPECT_TRUE((kit::AIUsageLimit{.windowMinutes = 300}.isShort()));
    EXPECT_TRUE((kit::AIUsageLimit{.windowMinutes = 1440, .name = u"Opus"_s}.isLong()));
}

TEST(AIUsageTool, RawValuesAreExact)
{
    using kit::AIUsageTool;
    namespace tools = kit::AIUsageTools;
    EXPECT_EQ(tools::fromRawValue(u"claude"), AIUsageTool::claude);
    EXPECT_EQ(tools::fromRawValue(u"droid"), AIUsageTool::droid);
    // Matching neither folds case nor trims spaces, and an empty text is no tool.
    for (const QString &text : {u"Claude"_s, u" claude"_s, QString()})
        EXPECT_EQ(tools::fromRawValue(text), std::nullopt) << text.toStdString();
    // Each tool must survive the trip to its raw value and back.
    for (AIUsageTool tool : kit::allCases<AIUsageTool>())
        EXPECT_EQ(tools::fromRawValue(tools::rawValue(tool)), tool);
    EXPECT_EQ(tools::title(AIUsageTool::claude), u"Claude Code"_s);
    EXPECT_EQ(tools::title(AIUsageTool::copilot), u"Copilot CLI"_s);
    EXPECT_EQ(tools::shortTitle(AIUsageTool::opencode), u"OpenCode"_s);
    EXPECT_EQ(tools::symbol(AIUsageTool::codex), u"terminal.fill"_s);
    EXPECT_TRUE(tools::hasLimits(AIUsageTool::codex));
    EXPECT_FALSE(tools::hasLimits(AIUsageTool::gemini));
    EXPECT_EQ(tools::tokenOnlyTools(),
              (std::array{AIUsageTool::gemini, AIUsageTool::opencode, AIUsageTool::copilot, AIUsageTool::droid}));
    EXPECT_EQ(kit::enumFromName<kit::AIUsageSource>(u"Live"), std::nullopt);
}
