#include "kit/concurrency/ReadableWatch.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <memory>

namespace {

// A connected pair of sockets: the test writes into `far`, the watch looks at `near`.
class ReadableWatchTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, ends.data()), 0); }
    void TearDown() override
    {
        for (const int end : ends) {
            if (end >= 0)
                ::close(end);
        }
    }

    void send(const char *bytes) const { ASSERT_GT(::write(ends[1], bytes, std::strlen(bytes)), 0); }
    // Reads at most `most` bytes of what came.
    QByteArray take(std::size_t most) const
    {
        QByteArray bytes(static_cast<qsizetype>(most), '\0');
        const ssize_t read = ::read(ends[0], bytes.data(), most);
        return read > 0 ? bytes.first(read) : QByteArray();
    }
    // Lets the event loop run a while, long enough for a call on its way to arrive.
    static void linger() { QTest::qWait(100); }

    std::array<int, 2> ends{-1, -1};
};

TEST_F(ReadableWatchTest, CallsOnTheOwnersThreadUntilEverythingIsRead)
{
    QByteArray received;
    int calls = 0;
    bool onOwnersThread = true;
    // Reads one byte a call: what is left calls again.
    kit::ReadableWatch watch(ends[0], [&] {
        ++calls;
        onOwnersThread = onOwnersThread && QThread::currentThread() == QCoreApplication::instance()->thread();
        received += take(1);
    });
    ASSERT_TRUE(watch.isWatching());
    linger();
    EXPECT_EQ(calls, 0);

    send("abc");
    EXPECT_TRUE(QTest::qWaitFor([&] { return received == "abc"; }, 5000)) << received.constData();
    linger();
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(onOwnersThread);

    send("d");
    EXPECT_TRUE(QTest::qWaitFor([&] { return received == "abcd"; }, 5000));
}

TEST_F(ReadableWatchTest, AStoppedOrDestroyedWatchCallsNoMore)
{
    int calls = 0;
    auto watch = std::make_unique<kit::ReadableWatch>(ends[0], [&] { ++calls; });
    send("x");
    // The thread has seen the byte and posted its call; the watch goes before it arrives.
    QTest::qSleep(100);
    watch.reset();
    linger();
    EXPECT_EQ(calls, 0);

    // Stopped from inside the call, with the byte left unread.
    kit::ReadableWatch *watching = nullptr;
    kit::ReadableWatch stopping(ends[0], [&] {
        ++calls;
        watching->stop();
    });
    watching = &stopping;
    EXPECT_TRUE(QTest::qWaitFor([&] { return calls == 1; }, 5000));
    linger();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(stopping.isWatching());
}

} // namespace
