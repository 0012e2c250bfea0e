#include "kit/concurrency/BlockTeam.h"

#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <QThread>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace {

struct TeamCase {
    const char *name;
    int helpers;
    qsizetype blocks;
};

class BlockTeamTest : public testing::TestWithParam<TeamCase> {};

// Every block runs exactly once, and a run ends only after all of them, run after run.
TEST_P(BlockTeamTest, RunsEveryBlockOnceBeforeReturning)
{
    kit::BlockTeam team(GetParam().helpers);
    for (int round = 0; round < 20; ++round) {
        std::vector<int> runs(static_cast<std::size_t>(GetParam().blocks), 0);
        team.run(GetParam().blocks, [&](qsizetype block) {
            // Some blocks take a while, so that helpers are still busy when others are taken.
            if (block % 7 == 0)
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            ++runs[static_cast<std::size_t>(block)];
        });
        EXPECT_EQ(runs, std::vector<int>(runs.size(), 1)) << GetParam().name << " round " << round;
    }
}

INSTANTIATE_TEST_SUITE_P(Teams, BlockTeamTest,
                         testing::Values(TeamCase{"noBlocks", 3, 0}, TeamCase{"oneBlock", 3, 1},
                                         TeamCase{"callerAlone", 0, 50}, TeamCase{"oneHelper", 1, 50},
                                         TeamCase{"threeHelpers", 3, 200}), testenv::caseName);

// Helpers take part: with every block waiting until more than one thread has joined, the work
// can only finish because a helper ran some of it.
TEST(BlockTeamHelpersTest, ShareTheWork)
{
    kit::BlockTeam team(2);
    std::mutex mutex;
    std::set<Qt::HANDLE> threads;
    std::atomic<int> started{0};
    team.run(3, [&](qsizetype) {
        {
            std::lock_guard guard(mutex);
            threads.insert(QThread::currentThreadId());
        }
        ++started;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (started.load() < 2 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
    });
    EXPECT_GE(threads.size(), 2u);
}

} // namespace
