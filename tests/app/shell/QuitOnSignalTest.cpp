#include "app/shell/QuitOnSignal.h"

#include <QCoreApplication>
#include <QTest>

#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {


class QuitOnSignalTest : public testing::TestWithParam<int> {};

TEST_P(QuitOnSignalTest, SignalQuitsThroughTheEventLoop)
{
    int quits = 0;
    {
        app::QuitOnSignal quit([&] { ++quits; });
        ASSERT_TRUE(quit.isInstalled());
        ASSERT_EQ(std::raise(GetParam()), 0);
        // Nothing runs inside the handler itself.
        EXPECT_EQ(quits, 0);
        EXPECT_TRUE(QTest::qWaitFor([&] { return quits == 1; }, 2000));
    }
    // The former handler is back; a second object can take over again.
    app::QuitOnSignal again([] {});
    EXPECT_TRUE(again.isInstalled());
}

INSTANTIATE_TEST_SUITE_P(Signals, QuitOnSignalTest, testing::Values(SIGTERM, SIGINT), testenv::caseName);

} // namespace
