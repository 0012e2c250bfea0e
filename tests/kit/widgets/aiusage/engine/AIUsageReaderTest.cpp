#include "kit/widgets/aiusage/engine/AIUsageReader.h"

#include "kit/widgets/aiusage/claude/AIUsageStatusLine.h"

#include "tests/kit/widgets/aiusage/UsageHomeTree.h"

#include <gtest/gtest.h>

namespace {

using kit::AIUsageReader;
using kit::AIUsageTool;

const QList<AIUsageTool> allTools{AIUsageTool::claude, AIUsageTool::codex,   AIUsageTool::gemini,
                                  AIUsageTool::opencode, AIUsageTool::copilot, AIUsageTool::droid};

struct InstalledRow {
    AIUsageTool tool;
    // A file or folder below the home folder whose presence makes the tool installed.
    const char *path;
    bool folder;
};

const InstalledRow installedRows[] = {
    {AIUsageTool::claude, ".claude", true},
    {AIUsageTool::claude, ".claude.json", false},
    {AIUsageTool::codex, ".codex/sessions", true},
    {AIUsageTool::codex, ".local/bin/codex", false},
    {AIUsageTool::gemini, ".gemini/tmp", true},
    {AIUsageTool::opencode, ".local/share/opencode/opencode.db", false},
    {AIUsageTool::copilot, ".copilot/session-store.db", false},
    {AIUsageTool::droid, ".factory/sessions", true},
};

QByteArray cachedConfig(const char *tier, qint64 fetchedMs)
{
    return R"({"oauthAccount":{"userRateLimitTier":")" + QByteArray(tier) + R"("},"cachedUsageUtilization":{"fetchedAt":)"
        + QByteArray::number(fetchedMs) + R"(,"utilization":{"five_hour":{"utilization":10}}}})";
}

// Connects Claude's status line to the bridge and writes its limits, changed at `modified`.
void connectBridge(const UsageHomeTree &tree, double used, double modified)
{
    const QString script = kit::AIUsageStatusLine::scriptPath(tree.places);
    testenv::writeFile(script, "#!/bin/sh\n");
    QFile::setPermissions(script, QFile::ReadOwner | QFile::ExeOwner);
    tree.write(QStringLiteral(".claude/settings.json"), R"({"statusLine":{"command":")" + script.toUtf8() + R"("}})");
    const QString limits = kit::AIUsageStatusLine::limitsPath(tree.places);
    testenv::writeFile(limits, R"({"five_hour":{"used_percentage":)" + QByteArray::number(used) + "}}");
    UsageHomeTree::setModified(limits, modified);
}

} // namespace

// Each tool is installed when its own file or folder is there, and only then.
TEST(AIUsageReader, FindsTheInstalledTools)
{
    for (const InstalledRow &row : installedRows) {
        UsageHomeTree tree;
        AIUsageReader reader(tree.places);
        EXPECT_TRUE(reader.read(allTools, std::nullopt).installed.isEmpty());
        const QString path = tree.path(QString::fromLatin1(row.path));
        if (row.folder) {
            QDir().mkpath(path);
        } else {
            testenv::writeFile(path, "");
            QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner);
        }
        EXPECT_EQ(reader.read(allTools, std::nullopt).installed, QSet<AIUsageTool>{row.tool}) << row.path;
        EXPECT_TRUE(reader.read({}, std::nullopt).installed.isEmpty());
    }
}

// Of the bridge's report and the cached one the newer is shown, the bridge's on a tie, always
// with the configuration's plan; without either there is an empty report with that plan.
TEST(AIUsageReader, ChoosesTheNewerClaudeReport)
{
    UsageHomeTree tree;
    AIUsageReader reader(tree.places);
    tree.write(QStringLiteral(".claude.json"), R"({"oauthAccount":{"userRateLimitTier":"claude_pro"}})");
    std::optional<kit::AIUsageReport> claude = reader.read({AIUsageTool::claude}, std::nullopt).claude;
    ASSERT_TRUE(claude);
    EXPECT_EQ(claude->source, kit::AIUsageSource::none);
    EXPECT_EQ(claude->plan, QStringLiteral("Pro"));

    tree.write(QStringLiteral(".claude.json"), cachedConfig("claude_max_5x", 1000000));
    connectBridge(tree, 40, 1000);
    kit::AIUsageReaderLimits limits = reader.read({AIUsageTool::claude}, std::nullopt);
    EXPECT_TRUE(limits.statusLine.connected);
    ASSERT_TRUE(limits.claude);
    EXPECT_EQ(limits.claude->source, kit::AIUsageSource::statusLine);
    EXPECT_EQ(limits.claude->plan, QStringLiteral("Max 5\u00D7"));

    connectBridge(tree, 41, 999);
    EXPECT_EQ(reader.read({AIUsageTool::claude}, std::nullopt).claude->source, kit::AIUsageSource::cache);
}

// Unchanged files are not parsed again until the stamps are cleared; a configuration deleted
// while Claude stays installed takes its plan with it.
TEST(AIUsageReader, ParsesOnlyChangedFiles)
{
    UsageHomeTree tree;
    AIUsageReader reader(tree.places);
    const QString config = tree.write(QStringLiteral(".claude.json"), cachedConfig("claude_pro", 5000));
    connectBridge(tree, 40, 1000);
    reader.read({AIUsageTool::claude}, std::nullopt);
    reader.read({AIUsageTool::claude}, std::nullopt);
    EXPECT_EQ(reader.statistics().configReads, 1);
    EXPECT_EQ(reader.statistics().bridgeReads, 1);
    reader.clearStamps();
    reader.read({AIUsageTool::claude}, std::nullopt);
    EXPECT_EQ(reader.statistics().configReads, 2);
    EXPECT_EQ(reader.statistics().bridgeReads, 2);

    QFile::remove(config);
    const kit::AIUsageReaderLimits limits = reader.read({AIUsageTool::claude}, std::nullopt);
    ASSERT_TRUE(limits.claude);
    EXPECT_EQ(limits.claude->plan, std::nullopt);
    EXPECT_EQ(limits.claude->source, kit::AIUsageSource::statusLine);
}

// Codex's log is followed while Codex is installed and read from its start again after a pass
// that found Codex gone.
TEST(AIUsageReader, FollowsTheCodexLogWhileInstalled)
{
    UsageHomeTree tree;
    AIUsageReader reader(tree.places);
    const QString log = tree.write(QStringLiteral(".codex/sessions/2025/06/01/a.jsonl"),
                                   R"({"timestamp":"2025-06-01T09:00:00Z","payload":{"type":"token_count",)"
                                   R"("rate_limits":{"primary":{"used_percent":3}}}})" "\n");
    UsageHomeTree::setModified(log, 1748768400);
    kit::AIUsageReaderLimits limits = reader.read({AIUsageTool::codex}, std::nullopt);
    ASSERT_TRUE(limits.codex);
    EXPECT_EQ(limits.codex->limits.value(0).used, 3);
    EXPECT_EQ(limits.codexLastActive, kit::Date::fromUnixSeconds(1748768400));

    limits = reader.read({AIUsageTool::claude}, std::nullopt);
    EXPECT_FALSE(limits.codex);
    limits = reader.read({AIUsageTool::codex}, std::nullopt);
    ASSERT_TRUE(limits.codex);
    EXPECT_EQ(limits.codex->limits.value(0).used, 3);
}
