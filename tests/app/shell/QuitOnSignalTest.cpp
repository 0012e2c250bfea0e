/*
 * Raises real termination signals in the test's own process and checks that the callback arrives
 * through the event loop, not from inside the signal handler.
 */
#include "app/shell/QuitOnSignal.h"
#include "tests/support/CaseName.h"

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>

namespace {

struct Quit {
    const char *name;
    int signal;
};

class QuitOnSignalTest : public testing::TestWithParam<Quit> {};

TEST_P(QuitOnSignalTest, SignalQuitsThroughTheEventLoop)
{
    int quits = 0;
    {
        // Has to be installed before the raise below, because the default action of each of these
        // four signals would end the test process itself.
        app::QuitOnSignal quit([&] { ++quits; });
        ASSERT_TRUE(quit.isInstalled());
        ASSERT_EQ(std::raise(GetParam().signal), 0);
        // Nothing runs inside the handler itself.
        EXPECT_EQ(quits, 0);
        EXPECT_TRUE(QTest::qWaitFor([&] { return quits == 1; }, 2000));
    }
    // The former handler is back; a second object can take over again.
    app::QuitOnSignal again([] {});
    EXPECT_TRUE(again.isInstalled());
}

INSTANTIATE_TEST_SUITE_P(Signals, QuitOnSignalTest,
                         testing::Values(Quit{"SIGTERM", SIGTERM}, Quit{"SIGINT", SIGINT}, Quit{"SIGHUP", SIGHUP},
                                         Quit{"SIGQUIT", SIGQUIT}),
                         testenv::caseName);

} // namespace
