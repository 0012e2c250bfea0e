#include "kit/concurrency/Worker.h"
#include "tests/support/CaseName.h"
#include "tests/support/Latch.h"

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Far beyond any wait here on a busy machine; reaching it means the worker hangs.
constexpr auto hangGuard = std::chrono::minutes(1);

// Runs `onEnd` when the last copy of a task that holds it goes: the moment a worker has run or
// dropped that task.
class OnEnd {
public:
    explicit OnEnd(std::function<void()> call) : m_call(std::move(call)) {}
    ~OnEnd() { m_call(); }
    OnEnd(const OnEnd &) = delete;
    OnEnd &operator=(const OnEnd &) = delete;

private:
    std::function<void()> m_call;
};
std::shared_ptr<OnEnd> onEnd(std::function<void()> call)
{
    return std::make_shared<OnEnd>(std::move(call));
}

// A caller that waits on the worker from one of its own tasks would wait for itself, so the
// worker tells its tasks apart from every other thread, also from another worker's tasks.
TEST(WorkerTest, KnowsWhetherTheCallerIsOneOfItsTasks)
{
    kit::Worker worker(u"test.worker"_s, kit::Worker::finish);
    kit::Worker other(u"test.other"_s, kit::Worker::finish);
    EXPECT_FALSE(worker.isCurrent());
    bool inside = false;
    worker.postAndWait([&] { inside = worker.isCurrent(); });
    bool fromOther = true;
    other.postAndWait([&] { fromOther = worker.isCurrent(); });
    EXPECT_TRUE(inside);
    EXPECT_FALSE(fromOther);
    EXPECT_FALSE(worker.isCurrent());
}

// A task may queue another, as a store's call queues its save; a finishing worker runs that one
// too, in order, before it ends.
TEST(WorkerTest, RunsWhatItsTasksQueueBeforeItEnds)
{
    std::vector<int> order;
    {
        kit::Worker worker(u"test.worker"_s, kit::Worker::finish);
        worker.post([&] {
            order.push_back(1);
            worker.post([&] { order.push_back(3); });
        });
        worker.post([&] { order.push_back(2); });
    }
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

struct StopCase {
    const char *name;
    kit::WorkerStop stop;
    // Whether the tasks queued behind the one in hand run.
    bool queuedRun;
};

class WorkerStopRule : public ::testing::TestWithParam<StopCase> {};

// The owner lets its worker go while a task is in hand and two wait behind it: a finishing
// worker runs them, the others drop them, and every rule lets the task in hand end (it ends
// within any patience here). The task in hand is held until the owner's end has decided what
// becomes of the queued ones, so the outcome does not hang on timing.
TEST_P(WorkerStopRule, DecidesWhatBecomesOfTheQueuedTasks)
{
    testenv::Latch started;
    testenv::Latch release;
    std::atomic<bool> inHandEnded = false;
    std::atomic<int> queuedRan = 0;
    {
        kit::Worker worker(u"test.worker"_s, GetParam().stop);
        worker.post([&] {
            started.open();
            // Bounded, so a worker that kept the queued tasks fails the test rather than hangs.
            inHandEnded = release.waitFor(hangGuard);
        });
        started.wait();
        // The queued tasks go when they have run or when the owner's end dropped them; a
        // dropping owner's end is then the moment to let the task in hand end.
        auto queuedGone = onEnd([&release] { release.open(); });
        worker.post([&queuedRan, queuedGone] { ++queuedRan; });
        worker.post([&queuedRan, queuedGone] { ++queuedRan; });
        queuedGone.reset();
        if (GetParam().queuedRun)
            release.open();
    }
    EXPECT_TRUE(inHandEnded);
    EXPECT_EQ(queuedRan, GetParam().queuedRun ? 2 : 0);
}

INSTANTIATE_TEST_SUITE_P(Rules, WorkerStopRule,
                         ::testing::Values(StopCase{"finish", kit::Worker::finish, true},
                                           StopCase{"drop", kit::Worker::drop, false},
                                           StopCase{"abandon", kit::Worker::abandonAfter(hangGuard), false}),
                         testenv::caseName);

// A task stuck in a system call must not hold its owner's end past the owner's patience, and
// what it answers once it comes loose must not reach a context that still lives.
TEST(WorkerTest, AbandonsAStuckTaskAndDropsItsAnswer)
{
    QObject context;
    testenv::Latch started;
    // Shared with the stuck task, which outlives this test's worker.
    auto release = std::make_shared<testenv::Latch>();
    auto taskGone = std::make_shared<testenv::Latch>();
    bool answered = false;
    auto worker = std::make_unique<kit::Worker>(u"test.worker"_s, kit::Worker::abandonAfter(10ms));
    worker->ask(
        &context,
        [&started, release, gone = onEnd([taskGone] { taskGone->open(); })] {
            started.open();
            release->wait();
            return 1;
        },
        [&answered](int) { answered = true; });
    started.wait();
    std::future<void> ended = std::async(std::launch::async, [&worker] { worker.reset(); });
    const bool endedInTime = ended.wait_for(hangGuard) == std::future_status::ready;
    release->open();
    ended.wait();
    EXPECT_TRUE(endedInTime) << "the owner waited for the stuck task";
    // Once the task has let go of what it held, its answer, had it sent one, is queued here.
    taskGone->wait();
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(answered);
}

// An answer is the context's: it comes on the context's thread, from work done on the worker's,
// and never during the call that asked.
TEST(WorkerTest, AnswersOnTheContextsThread)
{
    QObject context;
    kit::Worker worker(u"test.worker"_s, kit::Worker::drop);
    std::atomic<bool> workOnWorker = false;
    std::optional<QThread *> answeredOn;
    worker.ask(
        &context,
        [&] {
            workOnWorker = worker.isCurrent();
            return 7;
        },
        [&answeredOn](int value) {
            EXPECT_EQ(value, 7);
            answeredOn = QThread::currentThread();
        });
    EXPECT_FALSE(answeredOn) << "the answer comes later, not during the call";
    ASSERT_TRUE(QTest::qWaitFor([&] { return answeredOn.has_value(); }, int(std::chrono::milliseconds(hangGuard).count())));
    EXPECT_EQ(*answeredOn, context.thread());
    EXPECT_TRUE(workOnWorker);
}

// A context that goes before its answer comes never hears it: neither when it goes while the
// work runs, nor when it goes after the answer was sent but before it ran.
TEST(WorkerTest, DropsTheAnswerOfAContextThatWent)
{
    kit::Worker worker(u"test.worker"_s, kit::Worker::finish);
    for (const bool whileWorking : {true, false}) {
        SCOPED_TRACE(whileWorking ? "gone while the work runs" : "gone with the answer queued");
        auto context = std::make_unique<QObject>();
        testenv::Latch release;
        // Shared, as the task opens it on its way out.
        auto taskGone = std::make_shared<testenv::Latch>();
        bool answered = false;
        worker.ask(
            context.get(),
            [&release, gone = onEnd([taskGone] { taskGone->open(); })] {
                release.wait();
                return 1;
            },
            [&answered](int) { answered = true; });
        if (whileWorking)
            context.reset();
        release.open();
        taskGone->wait();
        context.reset();
        QCoreApplication::sendPostedEvents();
        EXPECT_FALSE(answered);
    }
}

int niceOfThisThread()
{
    return ::getpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()));
}

// The niceness the worker's work runs at; none when it never ran.
std::optional<int> niceOfWorkIn(kit::Worker &worker)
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

class WorkerPriority : public ::testing::TestWithParam<PriorityCase> {};

// Background chores must give way to the UI thread when both want a core (Qt alone lowers
// nothing on Linux), while work a user waits for runs as the UI does.
TEST_P(WorkerPriority, BackgroundWorkYieldsToTheUiThread)
{
    const int ui = niceOfThisThread();
    kit::Worker worker(u"WorkerTest"_s, kit::Worker::drop, GetParam().priority);
    const std::optional<int> work = niceOfWorkIn(worker);
    ASSERT_TRUE(work);
    if (GetParam().yields && ui < 19)
        EXPECT_GT(*work, ui);
    else
        EXPECT_EQ(*work, ui);
    // Every later piece of work runs at the same niceness.
    EXPECT_EQ(niceOfWorkIn(worker), work);
}

INSTANTIATE_TEST_SUITE_P(Priorities, WorkerPriority,
                         ::testing::Values(PriorityCase{"background", QThread::LowPriority, true},
                                           PriorityCase{"lowest", QThread::LowestPriority, true},
                                           PriorityCase{"normal", QThread::NormalPriority, false},
                                           PriorityCase{"high", QThread::HighPriority, false}),
                         testenv::caseName);

} // namespace
