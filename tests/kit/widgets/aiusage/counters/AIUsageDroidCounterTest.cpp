/*
 * Checks a counter that adds up the token totals kept in session settings files. A table of JSON
 * texts covers how one file's total is read, without touching the disk. The last test then
 * rewrites one file under a rig with a fixed clock and follows the week's figure. Its steps build
 * on each other, since each expected figure depends on the total remembered from the step before.
 */
#include "kit/widgets/aiusage/counters/AIUsageDroidCounter.h"

#include "tests/kit/widgets/aiusage/PinnedCalendars.h"
#include "tests/kit/widgets/aiusage/UsageHomeTree.h"

#include <gtest/gtest.h>

namespace {

using kit::AIUsageDroidCounter;

struct TotalRow {
    const char *name;
    const char *file;
    // Nothing means that no usage could be read, which differs from a usage that was read and
    // comes to 0.
    std::optional<qint64> total;
};

// The first row gives 1000 + 200 + 5000 + 1 = 6201, leaving out the unknown key. A number in
// quotes or below zero counts as 0, and a sum too large for 64 bits stops at the maximum.
const TotalRow totalRows[] = {
    {"four_counters", R"({"id":"x","tokenUsage":{"inputTokens":1000,"outputTokens":200,"cacheReadTokens":5000,"cacheCreationTokens":1,"other":9}})", 6201},
    {"fraction_cut", R"({"tokenUsage":{"outputTokens":12.9}})", 12},
    {"string_and_negative", R"({"tokenUsage":{"outputTokens":"12","inputTokens":-5}})", 0},
    {"first_of_two", R"({"tokenUsage":{"outputTokens":1},"tokenUsage":{"outputTokens":2}})", 1},
    {"nested_not_found", R"({"session":{"tokenUsage":{"outputTokens":1}}})", std::nullopt},
    {"null_usage", R"({"tokenUsage":null})", 0},
    {"empty_usage", R"({"tokenUsage":{}})", 0},
    {"not_an_object", R"([{"tokenUsage":{"outputTokens":1}}])", std::nullopt},
    {"cut_off", R"({"tokenUsage":{"outputTokens":1,"inputTok)", std::nullopt},
    {"cut_before", R"({"title":"a)", std::nullopt},
    {"saturates", R"({"tokenUsage":{"outputTokens":9223372036854775807,"inputTokens":5}})", std::numeric_limits<qint64>::max()},
};

class AIUsageDroidCounterTotals : public testing::TestWithParam<TotalRow> {};

struct DroidRig {
    UsageHomeTree tree;
    bool made = QDir().mkpath(tree.path(QStringLiteral(".factory/sessions")));
    AIUsageDroidCounter counter{tree.path(QStringLiteral(".factory/sessions"))};
    kit::Date now = utc(2030, 1, 7, 12);

    DroidRig() { counter.setCalendar(pinnedCalendar("en_GB", "UTC")); }

    // Input and cache reads are fixed, so a file's total is 6000 plus `output`. The time is set
    // after writing, because writing stamps the file with the real clock instead of the rig's.
    QString write(const QString &name, qint64 output, double modified)
    {
        const QString path = counter.root() + u'/' + name;
        testenv::writeFile(path, R"({"tokenUsage":{"inputTokens":1000,"outputTokens":)" + QByteArray::number(output)
                                     + R"(,"cacheReadTokens":5000}})");
        UsageHomeTree::setModified(path, modified);
        return path;
    }
};

} // namespace

TEST_P(AIUsageDroidCounterTotals, SumsTheTopLevelUsage)
{
    const TotalRow &row = GetParam();
    EXPECT_EQ(AIUsageDroidCounter::tokenTotal(QByteArray(row.file)), row.total);
}

INSTANTIATE_TEST_SUITE_P(Table, AIUsageDroidCounterTotals, testing::ValuesIn(totalRows),
                         [](const auto &row) { return std::string(row.param.name); });

// A file's total goes in at the minute it was last changed; later only its growth is added,
// a drop is remembered without taking anything back, and a file re-created at the same path
// counts only what passes the total remembered for it.
TEST(AIUsageDroidCounter, CountsTheGrowthOfEachFile)
{
    DroidRig rig;
    const QString path = rig.write(QStringLiteral("p/a.settings.json"), 200, 1894016400); // 11:40
    rig.write(QStringLiteral("p/.hidden.settings.json"), 1, 1894016400);
    rig.write(QStringLiteral("p/old.settings.json"), 9, 1893800000);
    EXPECT_EQ(rig.counter.count(std::nullopt, rig.now).week, 6200);

    rig.write(QStringLiteral("p/a.settings.json"), 300, 1894017000);
    EXPECT_EQ(rig.counter.count(QSet<QString>{path}, rig.now).week, 6300);

    // The total falls from 6300 to 6000 and the week stays. The next write brings it to 6050,
    // which is 50 above the remembered 6000, hence 6350.
    rig.write(QStringLiteral("p/a.settings.json"), 0, 1894017060);
    EXPECT_EQ(rig.counter.count(QSet<QString>{path}, rig.now).week, 6300);
    rig.write(QStringLiteral("p/a.settings.json"), 50, 1894017120);
    EXPECT_EQ(rig.counter.count(QSet<QString>{path}, rig.now).week, 6350);

    QFile::remove(path);
    rig.write(QStringLiteral("p/a.settings.json"), 70, 1894017180);
    // Even a full count keeps the remembered totals: 6070 is 20 more than 6050, so the week
    // becomes 6370. Starting over would give 6070.
    const kit::AIUsageTokenUse use = rig.counter.count(std::nullopt, rig.now);
    EXPECT_EQ(use.week, 6370);
    EXPECT_EQ(use.lastUsed, kit::Date::fromUnixSeconds(1894017180));
}
