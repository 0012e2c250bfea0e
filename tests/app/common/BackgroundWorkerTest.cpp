#include "app/common/BackgroundWorker.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

int niceOfThisThread()
{
    return ::getpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()));
}

// The niceness the worker's work runs at; none when it never ran.
std::optional<int> niceOfWorkIn(app::BackgroundWorker &worker)
{
    auto seen = std::make_shared<std::promise<int>>();
    std::future<int> answer = seen->get_future();
    worker.post([seen] { seen->set_value(niceOfThisThread()); });
    if (answer.wait_for(std::chrono::seconds(10)) != std::future_status::ready)
        return std::nullopt;
    return answer.get();
}

struct PriorityCase {
    const char *name;
    QThread::Priority priority;
    bool yields;
};

class PanelWorkerPriority : public ::testing::TestWithParam<PriorityCase> {};

// Background chores must give way to the UI thread when both want a core (Qt alone lowers
// nothing on Linux), while work a user waits for runs as the UI does.
TEST_P(PanelWorkerPriority, BackgroundWorkYieldsToTheUiThread)
{
    const int ui = niceOfThisThread();
    app::BackgroundWorker worker(u"BackgroundWorkerTest"_s, GetParam().priority);
    const std::optional<int> work = niceOfWorkIn(worker);
    ASSERT_TRUE(work);
    if (GetParam().yields && ui < 19)
        EXPECT_GT(*work, ui);
    else
        EXPECT_EQ(*work, ui);
    // Every later piece of work runs at the same niceness.
    EXPECT_EQ(niceOfWorkIn(worker), work);
}

INSTANTIATE_TEST_SUITE_P(Priorities, PanelWorkerPriority,
                         ::testing::Values(PriorityCase{"background", QThread::LowPriority, true},
                                           PriorityCase{"lowest", QThread::LowestPriority, true},
                                           PriorityCase{"normal", QThread::NormalPriority, false},
                                           PriorityCase{"high", QThread::HighPriority, false}),
                         testenv::caseName);

} // namespace
