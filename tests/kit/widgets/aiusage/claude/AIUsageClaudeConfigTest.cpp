/*
 * Checks how Claude's configuration file gives a plan name and cached usage limits. parse scans
 * raw bytes for the account and the cache, planName turns an organisation or tier into a plan, and
 * parseCache makes a report from the cached object. read does the same from a file in a home
 * folder, which the tests build below a temporary folder. Many inputs are broken, truncated or
 * oddly typed on purpose, as one bad part must not cost the parts that can be read.
 */
#include "kit/widgets/aiusage/claude/AIUsageClaudeConfig.h"

#include "tests/kit/widgets/aiusage/UsageHomeTree.h"

#include <gtest/gtest.h>

#include <QJsonDocument>

namespace {

namespace Config = kit::AIUsageClaudeConfig;
using kit::AIUsageLimit;

struct ScanRow {
    const char *name;
    const char *file;
    std::optional<QString> plan;
    // True only when the cached member was read to its end and holds a utilization object.
    bool hasCache;
};

// A known organisation decides the plan; a null or unknown one, like "x", leaves it to the tier.
// Only an oauthAccount at the top level counts, with its key spelled without escapes. The
// truncated rows show what survives a break: an account that was already complete keeps its plan,
// while a cache cut off halfway is dropped.
const ScanRow scanRows[] = {
    {"whitespace_only", " \n\t ", std::nullopt, false},
    {"array_at_the_top", R"([{"oauthAccount":{"organizationType":"claude_team"}}])", std::nullopt, false},
    {"empty_object", "{}", std::nullopt, false},
    {"team_after_lower_casing", R"({"oauthAccount":{"organizationType":"Claude_Team"}})", QStringLiteral("Team"), false},
    {"enterprise", R"({"oauthAccount":{"organizationType":"claude_enterprise"}})", QStringLiteral("Enterprise"), false},
    {"tier_max_20x", R"({"oauthAccount":{"userRateLimitTier":"default_claude_max_20x"}})", QStringLiteral("Max 20\u00D7"), false},
    {"tier_max_5x", R"({"oauthAccount":{"userRateLimitTier":"default_claude_max_5x"}})", QStringLiteral("Max 5\u00D7"), false},
    {"tier_pro", R"({"oauthAccount":{"userRateLimitTier":"claude_pro"}})", QStringLiteral("Pro"), false},
    {"tier_unknown", R"({"oauthAccount":{"userRateLimitTier":"default"}})", std::nullopt, false},
    {"organisation_wins_over_tier",
     R"({"oauthAccount":{"organizationType":"claude_team","userRateLimitTier":"max_20x"}})", QStringLiteral("Team"), false},
    {"null_organisation_leaves_the_tier",
     R"({"oauthAccount":{"organizationType":null,"userRateLimitTier":"claude_pro"}})", QStringLiteral("Pro"), false},
    {"escaped_key_not_recognised", R"({"oauthAcc\u006funt":{"organizationType":"claude_team"}})", std::nullopt, false},
    {"top_level_tier_not_read", R"({"userRateLimitTier":"claude_pro","oauthAccount":{}})", std::nullopt, false},
    {"deeper_account_skipped", R"({"projects":{"oauthAccount":{"organizationType":"claude_team"}}})", std::nullopt, false},
    {"truncated_after_the_account",
     R"({"oauthAccount":{"organizationType":"x","userRateLimitTier":"claude_max"},"projects":{"a":[1,2,)",
     QStringLiteral("Max"), false},
    {"null_cache", R"({"cachedUsageUtilization":null})", std::nullopt, false},
    {"cache_without_utilization", R"({"cachedUsageUtilization":{"fetchedAt":5}})", std::nullopt, false},
    {"cache_and_account",
     R"({"cachedUsageUtilization":{"utilization":{}},"oauthAccount":{"userRateLimitTier":"pro"}})", QStringLiteral("Pro"), true},
    {"truncated_cache", R"({"oauthAccount":{"userRateLimitTier":"pro"},"cachedUsageUtilization":{"utilization":{})",
     QStringLiteral("Pro"), false},
};

// Has no state of its own; it only ties the table rows to the parameterised test.
class AIUsageClaudeConfigScan : public testing::TestWithParam<ScanRow> {};

// Text that is not valid JSON gives an empty object without an error, so a typo in a literal shows
// up as a missing report.
QJsonObject object(const char *json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

} // namespace

// The byte scan picks the account out of a file at the top level only and keeps what it read
// before a break.
TEST_P(AIUsageClaudeConfigScan, ReadsThePlanAndTheCache)
{
    const ScanRow &row = GetParam();
    const Config::Result result = Config::parse(QByteArray(row.file));
    EXPECT_EQ(result.plan, row.plan);
    EXPECT_EQ(result.cache.has_value(), row.hasCache);
}

// The row names become test names, so they must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Table, AIUsageClaudeConfigScan, testing::ValuesIn(scanRows),
                         [](const auto &row) { return std::string(row.param.name); });

// Texts are cut from the raw bytes, so an escape in a value stays as written; the later of two
// cached members is the one read.
TEST(AIUsageClaudeConfig, KeepsEscapesAndTakesTheLaterCache)
{
    // Decoded, the tier would read "xmax"; as the escape stays in place, no plan is found in it.
    EXPECT_EQ(Config::planName(std::nullopt, QStringLiteral("x\\u006dax")), std::nullopt);
    const Config::Result twice = Config::parse(QByteArray(
        R"({"cachedUsageUtilization":{"utilization":{"five_hour":{"utilization":1}}},)"
        R"("cachedUsageUtilization":{"utilization":{"five_hour":{"utilization":2}}}})"));
    ASSERT_TRUE(twice.cache);
    ASSERT_EQ(twice.cache->limits.size(), 1);
    EXPECT_EQ(twice.cache->limits[0].used, 2);
}

// The limits list gives named windows; entries without a usable percent or marked inactive
// are passed over one by one.
TEST(AIUsageClaudeConfig, ReadsTheCachedLimits)
{
    // Five entries, three kept: "42%" is not a number and the fourth is inactive. Only a real
    // false switches an entry off, so the text "no" does not. Numbers written as text, like
    // "42.5", are accepted. The five_hour figure of 80 is ignored because the list gave something.
    const std::optional<kit::AIUsageReport> report = Config::parseCache(object(R"({
        "fetchedAt": 1500,
        "utilization": {"limits": [
            {"percent": "42.5", "group": "session", "resets_at": 1700000000},
            {"percent": "42%", "group": "session"},
            {"percent": 10, "group": "weekly", "scope": {"model": {"display_name": "Opus"}}},
            {"percent": 99, "group": "weekly", "is_active": false},
            {"percent": 7, "group": "other", "is_active": "no", "scope": {"model": {"display_name": 3}}}
        ], "five_hour": {"utilization": 80}}
    })"));
    ASSERT_TRUE(report);
    EXPECT_EQ(report->source, kit::AIUsageSource::cache);
    EXPECT_EQ(report->tool, kit::AIUsageTool::claude);
    // fetchedAt is in milliseconds, so 1500 is 1.5 seconds, while resets_at below is in whole
    // seconds.
    EXPECT_EQ(report->asOf, kit::Date::fromUnixSeconds(1.5));
    ASSERT_EQ(report->limits.size(), 3);
    EXPECT_EQ(report->limits[0], (AIUsageLimit{42.5, 300, kit::Date::fromUnixSeconds(1700000000), std::nullopt, false}));
    EXPECT_EQ(report->limits[1], (AIUsageLimit{10, 10080, std::nullopt, QStringLiteral("Opus this week"), false}));
    // An unknown group gives a limit without a window, and a display name that is not text gives
    // no name; the percentage is still kept.
    EXPECT_EQ(report->limits[2], (AIUsageLimit{7, std::nullopt, std::nullopt, std::nullopt, false}));
}

// Only when the list gives nothing are the two plain windows read, the five hours first.
TEST(AIUsageClaudeConfig, FallsBackToTheTwoWindows)
{
    // The list is there, but its only entry is unusable, which counts as giving nothing. The seven
    // days are written first to show that the order of the result is fixed.
    const std::optional<kit::AIUsageReport> report = Config::parseCache(object(R"({
        "utilization": {"limits": [{"percent": "bad"}], "seven_day": {"utilization": "12", "resets_at": "2025-06-01T00:00:00Z"},
                        "five_hour": {"utilization": 50}}
    })"));
    ASSERT_TRUE(report);
    EXPECT_EQ(report->asOf, std::nullopt);
    ASSERT_EQ(report->limits.size(), 2);
    EXPECT_EQ(report->limits[0].windowMinutes, 300);
    EXPECT_EQ(report->limits[0].used, 50);
    EXPECT_EQ(report->limits[1].windowMinutes, 10080);
    // An ISO date is accepted as well as a number of seconds; this is midnight UTC on 1 June 2025.
    EXPECT_EQ(report->limits[1].resetsAt, kit::Date::fromUnixSeconds(1748736000));
    EXPECT_FALSE(Config::parseCache(QJsonObject()));
}

// The file is read from the home folder given; missing and empty files give nothing, a FIFO in
// its place neither blocks nor reads, and the file is never written.
TEST(AIUsageClaudeConfig, ReadsTheHomeFolderFile)
{
    UsageHomeTree tree;
    EXPECT_FALSE(Config::read(tree.places));
    EXPECT_FALSE(Config::isInstalled(tree.places));
    const QString file = tree.write(QStringLiteral(".claude.json"), QByteArray());
    // An empty file is enough to count as installed, though there is nothing to read from it.
    EXPECT_TRUE(Config::isInstalled(tree.places));
    EXPECT_FALSE(Config::read(tree.places));
    const QByteArray bytes = R"({"oauthAccount":{"userRateLimitTier":"claude_pro"}})";
    tree.write(QStringLiteral(".claude.json"), bytes);
    const std::optional<Config::Result> read = Config::read(tree.places);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->plan, QStringLiteral("Pro"));
    // Compares the bytes on disk with those written, to prove that reading left the file as it
    // was.
    EXPECT_EQ(testenv::readFile(file), bytes);

    // mkfifo fails when the path exists, so the regular file has to go first.
    QFile::remove(file);
    ASSERT_EQ(::mkfifo(file.toUtf8().constData(), 0600), 0);
    // Nobody writes to the FIFO, so a plain blocking open for reading would hang the test here
    // instead of failing it.
    EXPECT_FALSE(Config::read(tree.places));
}

// A very large configuration is scanned without decoding it: the account after a long member
// is still found.
TEST(AIUsageClaudeConfig, ScansALargeFile)
{
    QByteArray bytes = R"({"history":")";
    // 64 MiB in a single string, placed ahead of the account so the scan has to pass all of it to
    // find the plan.
    bytes.append(QByteArray(64 * 1024 * 1024, 'a'));
    bytes.append(R"(","oauthAccount":{"organizationType":"claude_enterprise"}})");
    EXPECT_EQ(Config::parse(bytes).plan, QStringLiteral("Enterprise"));
}
