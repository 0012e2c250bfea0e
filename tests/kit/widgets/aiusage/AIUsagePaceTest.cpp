/*
 * Tests two helpers of the usage counting: a pace that puts a thread to sleep when it has used
 * more than its share of processor time, and a table of replies that sums tokens by minute. The
 * pace runs on clocks moved by hand, so the sleep it asks for can be checked exactly; one test
 * uses the system clocks.
 */
#include "kit/widgets/aiusage/AIUsagePace.h"
#include "kit/widgets/aiusage/counters/AIUsageReplies.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Clocks a test moves by hand; a sleep moves the uptime on and is recorded.
class ManualPaceClock final : public kit::AIUsagePaceClock {
public:
    // Both clocks start away from zero, so a pace that forgot to subtract its starting readings
    // would fail.
    double wall = 100;
    double cpu = 7;
    std::vector<double> sleeps;

    double uptime() const override { return wall; }
    double threadCpu() const override { return cpu; }
    void sleep(double seconds) override
    {
        sleeps.push_back(seconds);
        wall += seconds;
    }
};

} // namespace

TEST(AIUsagePace, SleepsOnlyWhileAheadOfItsShare)
{
    const struct {
        const char *name;
        double cpu;
        double wall;
        double sleep;
    } rows[] = {
        {"right_after_start", 0, 0, 0},
        {"free_first_cpu", 0.04, 0, 0},
        {"within_slack", 0.041, 0, 0},
        {"ahead_by_a_tenth", 0.1, 0.3, 0.1},
        {"capped_at_half_a_second", 1.04, 1, 0.5},
        {"behind_its_share", 0.1, 1, 0},
    };
    // The sleep is (cpu - 0.04) / 0.15 - wall. For 0.1 and 0.3 that is 0.4 - 0.3 = 0.1; for 1.04
    // and 1 it is about 5.67, capped at 0.5. At 0.041 the result is under 0.007 and is dropped as
    // slack.
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        ManualPaceClock clock;
        // Started before the clocks move, as the pace counts from the readings taken here.
        const kit::AIUsagePace pace = kit::AIUsagePace::start(0.15, clock);
        clock.cpu += row.cpu;
        clock.wall += row.wall;
        EXPECT_NEAR(pace.due(), row.sleep, 1e-9);
        pace.throttle();
        EXPECT_EQ(clock.sleeps.size(), row.sleep > 0 ? 1u : 0u);
    }
    // A share of nothing waits the longest; a negative one never waits.
    ManualPaceClock clock;
    const kit::AIUsagePace none = kit::AIUsagePace::start(0, clock), negative = kit::AIUsagePace::start(-1, clock);
    clock.cpu += 1;
    EXPECT_EQ(none.due(), 0.5);
    EXPECT_EQ(negative.due(), 0);
}

TEST(AIUsagePace, TheSystemClocksRun)
{
    kit::AIUsagePaceClock &clock = kit::AIUsagePaceClock::system();
    const kit::AIUsagePace pace = kit::AIUsagePace::start(kit::AIUsagePace::standardShare);
    EXPECT_GT(clock.uptime(), 0);
    EXPECT_GE(clock.threadCpu(), pace.cpu);
    // Just started: nothing of the free processor time is used up yet.
    EXPECT_EQ(pace.due(), 0);
}

TEST(AIUsageReplies, KeepTheLatestWriteAndDropOldMinutes)
{
    kit::AIUsageReplies table;
    table.replies[1] = {10, 5};
    table.replies[1] = {11, 6}; // the same reply read again
    table.replies[2] = {11, 4};
    table.replies[3] = {9, 100};
    table.replies[4] = {12, std::numeric_limits<qint64>::max()};
    table.replies[5] = {12, 1};
    // Minute 11 sums 6 and 4, as reply 1 was overwritten; minute 12 stays at the largest value
    // instead of overflowing.
    EXPECT_EQ(table.minutes(11), (kit::AIUsageTokenUse::MinuteTable{{11, 10}, {12, std::numeric_limits<qint64>::max()}}));
    // Asking from minute 11 on also removed reply 3, of minute 9, from the table itself. A later
    // call with an earlier minute cannot bring it back.
    EXPECT_EQ(table.replies.size(), 4);
    EXPECT_TRUE(table.minutes(13).empty());
    EXPECT_TRUE(table.replies.isEmpty());
}
