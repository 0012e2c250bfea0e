#include "kit/widgets/aiusage/counters/AIUsageTokenCounters.h"

#include "tests/kit/widgets/aiusage/UsageHomeTree.h"

#include <gtest/gtest.h>

namespace {

using kit::AIUsageTool;

struct FactoryRow {
    AIUsageTool tool;
    // Below the home folder.
    const char *watched;
    const char *matters;
    const char *other;
};

const FactoryRow factoryRows[] = {
    {AIUsageTool::claude, ".claude/projects", "/p/a.jsonl", "/p/tool-results/a.jsonl"},
    {AIUsageTool::gemini, ".gemini/tmp", "/p/chats/a.json", "/p/logs.json"},
    {AIUsageTool::opencode, ".local/share/opencode", "/o/opencode.db-wal", "/o/opencode.db-shm"},
    {AIUsageTool::copilot, ".copilot", "/c/session-store.db", "/c/session-store.db-shm"},
    {AIUsageTool::droid, ".factory/sessions", "/d/a.settings.json", "/d/a.json"},
};

} // namespace

// Every tool but Codex gets a counter over its store in the home folder, watched where the
// table says, with the standard latency and its own queue; a store that does not exist
// counts nothing.
TEST(AIUsageTokenCounters, MakesACounterPerTool)
{
    UsageHomeTree tree;
    EXPECT_EQ(kit::AIUsageTokenCounters::make(AIUsageTool::codex, tree.places), nullptr);
    for (const FactoryRow &row : factoryRows) {
        const std::unique_ptr<kit::AIUsageTokenCounter> counter = kit::AIUsageTokenCounters::make(row.tool, tree.places);
        ASSERT_NE(counter, nullptr);
        const QString name = kit::AIUsageTools::rawValue(row.tool);
        EXPECT_EQ(counter->tool(), row.tool);
        EXPECT_EQ(counter->paths(), QStringList{tree.path(QString::fromLatin1(row.watched))}) << qPrintable(name);
        EXPECT_EQ(counter->latency(), 4.0);
        EXPECT_EQ(counter->queueName(), QStringLiteral("app.orlanthe.ai-usage.") + name);
        EXPECT_TRUE(counter->matters(QString::fromLatin1(row.matters))) << qPrintable(name);
        EXPECT_FALSE(counter->matters(QString::fromLatin1(row.other))) << qPrintable(name);
        EXPECT_TRUE(counter->count(std::nullopt, kit::Date::fromUnixSeconds(1894017600)).isEmpty()) << qPrintable(name);
    }
    EXPECT_FALSE(QDir(tree.places.home).exists(QStringLiteral(".copilot")));
}
