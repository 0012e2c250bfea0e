#include "kit/concurrency/SerialQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// A caller that waits on the queue from one of its own tasks would wait for itself, so the
// queue tells its tasks apart from every other thread, also from another queue's tasks.
TEST(SerialQueueTest, KnowsWhetherTheCallerIsOneOfItsTasks)
{
    kit::SerialQueue queue(u"test.queue"_s);
    kit::SerialQueue other(u"test.other"_s);
    EXPECT_FALSE(queue.isCurrent());
    bool inside = false;
    queue.sync([&] { inside = queue.isCurrent(); });
    bool fromOther = true;
    other.sync([&] { fromOther = queue.isCurrent(); });
    EXPECT_TRUE(inside);
    EXPECT_FALSE(fromOther);
    EXPECT_FALSE(queue.isCurrent());
}

// A task may queue another, as a store's call queues its save; the queue runs that one too, in
// order, before it ends.
TEST(SerialQueueTest, RunsWhatItsTasksQueueBeforeItEnds)
{
    std::vector<int> order;
    {
        kit::SerialQueue queue(u"test.queue"_s);
        queue.async([&] {
            order.push_back(1);
            queue.async([&] { order.push_back(3); });
        });
        queue.async([&] { order.push_back(2); });
    }
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

} // namespace
