/*
 * Checks that delayed work runs once, on the main thread, whichever thread scheduled it, and how
 * odd delays are treated; callbacks run only while a test turns the event loop.
 */
#include "app/shell/RunOnMainAfter.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QThread>

#include <atomic>
#include <cmath>
#include <limits>

namespace {

TEST(RunOnMainAfter, RunsOnceOnTheMainThreadAfterTheDelayFromAnyThread)
{
    QThread *main = QCoreApplication::instance()->thread();
    QList<QThread *> ranOn;
    QElapsedTimer clock;
    clock.start();
    qint64 mainDelay = -1;
    app::runOnMainAfter(0.12, [&] {
        ranOn.append(QThread::currentThread());
        mainDelay = clock.elapsed();
    });
    std::unique_ptr<QThread> worker(QThread::create([&] {
        app::runOnMainAfter(0.01, [&] { ranOn.append(QThread::currentThread()); });
    }));
    worker->start();
    // Joins the worker without turning the main loop, so its 10 ms callback is still pending at
    // the next check even if already due.
    worker->wait();

    EXPECT_TRUE(ranOn.isEmpty()) << "nothing runs before the main loop turns";
    ASSERT_TRUE(QTest::qWaitFor([&] { return ranOn.size() == 2; }, 5000));
    EXPECT_EQ(ranOn, (QList<QThread *>{main, main}));
    // The 10 ms below the 120 asked for leave room for a timer that fires slightly early.
    EXPECT_GE(mainDelay, 110) << "not noticeably before the delay";
    QTest::qWait(150);
    EXPECT_EQ(ranOn.size(), 2) << "each runs once";
}

TEST(RunOnMainAfter, OddDelaysMeanAtOnceOrNeverTooSoon)
{
    int ran = 0;
    for (const double seconds : {-1.0, std::nan(""), 0.0})
        app::runOnMainAfter(seconds, [&] { ++ran; });
    // Neither delay fits an integer count of milliseconds. Adding 100 makes a far delay that ran
    // at once unmistakable: 103 instead of the 3 from the loop above.
    app::runOnMainAfter(std::numeric_limits<double>::infinity(), [&] { ran += 100; });
    app::runOnMainAfter(1e300, [&] { ran += 100; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return ran == 3; }, 2000));
    QTest::qWait(50);
    EXPECT_EQ(ran, 3);
}

TEST(RunOnMainAfter, TheScheduleOfThePasterAndFocusKeeperIsTheSame)
{
    bool ran = false;
    app::mainSchedule()(0, [&] { ran = true; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return ran; }, 2000));
}

} // namespace
