/*
 * Tests the client that asks an engine for its containers over a Unix socket, with a scripted
 * server in place of the engine. ScriptedEngine listens in its constructor and serves one
 * connection on its own thread: it reads the request, sends the recorded pieces and then closes or
 * holds the connection. The table of answers goes through ContainerSocket::scan and covers the
 * ways in which an HTTP answer can end. The last two tests cover an answer that is too large and
 * sockets that can't be reached.
 */
#include "kit/widgets/dev/ContainerSocket.h"
#include "kit/files/FileDescriptor.h"
#include "kit/widgets/dev/UnixSocketAddress.h"

#include "tests/support/CaseName.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

using Outcome = kit::ContainerSocketScan::Outcome;

// An engine that answers one connection with recorded pieces, then closes it, or keeps it open
// (silent) until it is destroyed. It records the request it got.
class ScriptedEngine {
public:
    // The socket is bound and listening before the thread starts, so a client may connect as soon
    // as the constructor returns, even if the thread hasn't run yet.
    ScriptedEngine(const QString &path, QList<QByteArray> pieces, bool closes = true)
        : m_listener(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        const std::optional<sockaddr_un> address = kit::unixSocketAddress(path);
        EXPECT_TRUE(address);
        EXPECT_EQ(::bind(m_listener.get(), reinterpret_cast<const sockaddr *>(&*address), sizeof(*address)), 0);
        EXPECT_EQ(::listen(m_listener.get(), 4), 0);
        m_thread = std::thread([this, pieces = std::move(pieces), closes] { serve(pieces, closes); });
    }
    // The flag has to be set before the join, or a thread that waits for a silent client would
    // never end. The wait looks at the flag about every 20 ms, so the join is short.
    ~ScriptedEngine()
    {
        m_stop = true;
        m_thread.join();
    }
    ScriptedEngine(const ScriptedEngine &) = delete;
    ScriptedEngine &operator=(const ScriptedEngine &) = delete;

    QByteArray request() const { return m_request; }

private:
    // Waits in slices of 20 ms so that m_stop is noticed. A closed connection also wakes poll, so
    // true means that a read won't block, not that there is data. False means that the engine is
    // being destroyed.
    bool waitReadable(int fd)
    {
        while (!m_stop) {
            pollfd entry{fd, POLLIN, 0};
            if (::poll(&entry, 1, 20) > 0)
                return true;
        }
        return false;
    }

    void serve(const QList<QByteArray> &pieces, bool closes)
    {
        if (!waitReadable(m_listener.get()))
            return;
        // Closed when serve returns, which is what ends the answer for a client that reads until
        // the close.
        const kit::FileDescriptor peer(::accept4(m_listener.get(), nullptr, nullptr, SOCK_CLOEXEC));
        // Reads one byte at a time up to the blank line that ends a request's head. The limit of
        // 4096 bytes ends the loop if that line doesn't come.
        while (!m_request.endsWith("\r\n\r\n") && m_request.size() < 4096 && waitReadable(peer.get())) {
            char byte = 0;
            if (::recv(peer.get(), &byte, 1, 0) != 1)
                break;
            m_request.append(byte);
        }
        for (const QByteArray &piece : pieces) {
            // A client that has given up may close while pieces are still being sent. MSG_NOSIGNAL
            // turns this into a failed send; without it SIGPIPE would end the whole test program.
            if (::send(peer.get(), piece.constData(), static_cast<size_t>(piece.size()), MSG_NOSIGNAL) != piece.size())
                return;
            // The pause makes it likely that the client gets the pieces in separate reads, so it
            // has to join them itself.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (!closes)
            waitReadable(peer.get()); // until the client gives up and closes
    }

    kit::FileDescriptor m_listener;
    // Written by the destructor and read by the thread, hence atomic.
    std::atomic<bool> m_stop = false;
    QByteArray m_request;
    std::thread m_thread;
};

// Two usable containers: the third has an empty Id and is dropped, so the rows below expect 2.
const QByteArray listing = R"([{"Id":"0123456789abcdef","Names":["/web-10"],"State":"running","Status":"Up"},
                                 {"Id":"abcdef0123456789","Names":["/web-9"],"Status":"Up 1 hour"},
                                 {"Id":"","Names":["/skipped"]}])";

// One row: the pieces to send, whether the engine closes afterwards, and the outcome and number of
// containers expected. With closes false the client has to see the end from the framing alone, or
// run into its time limit.
struct ExchangeCase {
    const char *name;
    QList<QByteArray> pieces;
    bool closes;
    Outcome outcome;
    int containers;
};

class ContainerSocketExchange : public testing::TestWithParam<ExchangeCase> {};

TEST_P(ContainerSocketExchange, ReadsAnswersAsTheEngineFramesThem)
{
    const ExchangeCase &c = GetParam();
    const QString path = testenv::freshFolder(u"engine"_s) + u"/engine.sock"_s;
    // Declared outside the block so that the result outlives the engine, whose thread is joined
    // before the result is checked.
    kit::ContainerSocketScan scan;
    {
        ScriptedEngine engine(path, c.pieces, c.closes);
        scan = kit::ContainerSocket::scan(path, 2);
        // The request is compared byte for byte with the one the client declares.
        EXPECT_EQ(engine.request(), kit::ContainerSocket::request());
    }
    EXPECT_EQ(scan.outcome, c.outcome);
    EXPECT_EQ(scan.containers.size(), c.containers);
}

// Gives the head and a first chunk with all but the last 10 bytes of the body; the caller adds the
// rest and the closing chunk. The size is in hexadecimal, as chunks require, and ";ext=1" is an
// extension that the client must ignore. The body needs at least 10 bytes.
QByteArray chunked(const QByteArray &body)
{
    return "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" + QByteArray::number(body.size() - 10, 16) +
           ";ext=1\r\n" + body.first(body.size() - 10) + "\r\n";
}

// In "lengthKeptOpen" the head itself is split: the first piece stops before the blank line. The
// size "a" in the trailer row is 10 in hexadecimal, for the last 10 bytes of the listing.
// "cutShort" promises 900 bytes and closes after 2, so its valid "[]" must not pass for an empty
// list. "serverError" has the same body, and there the status decides. "silent" and
// "headNeverEnds" stay open without a full answer, so they end by the time limit.
INSTANTIATE_TEST_SUITE_P(
    Cases, ContainerSocketExchange,
    testing::Values(
        ExchangeCase{"lengthKeptOpen",
                     {"HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(listing.size()) + "\r\n", "\r\n" + listing},
                     false, Outcome::running, 2},
        ExchangeCase{"chunkedKeptOpen",
                     {chunked(listing), QByteArray::number(10, 16) + "\r\n" + listing.last(10) + "\r\n", "0\r\n\r\n"},
                     false, Outcome::running, 2},
        ExchangeCase{"chunkedWithTrailersUntilClose",
                     {chunked(listing), "a\r\n" + listing.last(10) + "\r\n0\r\nX-T: 1\r\n\r\n"}, true, Outcome::running, 2},
        ExchangeCase{"untilClose", {"HTTP/1.1 200 OK\r\n\r\n", listing}, true, Outcome::running, 2},
        ExchangeCase{"emptyList", {"HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\n[]"}, false, Outcome::running, 0},
        ExchangeCase{"notAnArray", {"HTTP/1.1 200 OK\r\n\r\n{\"message\":\"x\"}"}, true, Outcome::noAnswer, 0},
        ExchangeCase{"serverError", {"HTTP/1.1 500 Oops\r\nContent-Length: 2\r\n\r\n[]"}, true, Outcome::noAnswer, 0},
        ExchangeCase{"informational", {"HTTP/1.1 100 Continue\r\n\r\n"}, true, Outcome::noAnswer, 0},
        ExchangeCase{"noContent", {"HTTP/1.1 204 No Content\r\n\r\n"}, false, Outcome::noAnswer, 0},
        ExchangeCase{"cutShort", {"HTTP/1.1 200 OK\r\nContent-Length: 900\r\n\r\n[]"}, true, Outcome::noAnswer, 0},
        ExchangeCase{"silent", {}, false, Outcome::noAnswer, 0},
        ExchangeCase{"headNeverEnds", {"HTTP/1.1 200 OK\r\n"}, false, Outcome::noAnswer, 0}),
    testenv::caseName);

TEST(ContainerSocket, AbandonsAnswersOverTheCap)
{
    const QString path = testenv::freshFolder(u"engine"_s) + u"/engine.sock"_s;
    QList<QByteArray> pieces{"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"};
    // 0x100000 bytes are 1 MiB, so 17 chunks carry 17,825,792 bytes. The framing is correct to the
    // closing chunk, which leaves the size as the reason for the failure.
    const QByteArray chunk = "100000\r\n" + QByteArray(0x100000, ' ') + "\r\n";
    for (int i = 0; i < 17; ++i)
        pieces.append(chunk);
    pieces.append("0\r\n\r\n");
    ScriptedEngine engine(path, pieces, false);
    EXPECT_EQ(kit::ContainerSocket::exchange(path, 20).outcome, kit::ContainerSocket::Exchange::Outcome::failed);
}

TEST(ContainerSocket, MissingRefusedAndUnaddressableSockets)
{
    const QString folder = testenv::freshFolder(u"engine"_s);
    // Stands in for the check whether an engine is installed, so the results don't depend on the
    // machine.
    const auto installed = [] { return true; };
    const auto absent = [] { return false; };
    // A missing socket says nothing about the installation, so here the check decides between
    // stopped and notInstalled. Having no path at all is treated the same way.
    EXPECT_EQ(kit::ContainerSocket::scan(folder + u"/none.sock"_s, 1, installed).outcome, Outcome::stopped);
    EXPECT_EQ(kit::ContainerSocket::scan(folder + u"/none.sock"_s, 1, absent).outcome, Outcome::notInstalled);
    EXPECT_EQ(kit::ContainerSocket::scan(std::nullopt, 1, installed).outcome, Outcome::stopped);
    EXPECT_EQ(kit::ContainerSocket::scan(std::nullopt, 1, absent).outcome, Outcome::notInstalled);

    // Bound but not listening: the connect is refused.
    const QString refusing = folder + u"/down.sock"_s;
    const kit::FileDescriptor fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    const std::optional<sockaddr_un> address = kit::unixSocketAddress(refusing);
    ASSERT_EQ(::bind(fd.get(), reinterpret_cast<const sockaddr *>(&*address), sizeof(*address)), 0);
    // The check says absent, yet the outcome is stopped: a socket file that refuses is evidence
    // enough of an engine.
    EXPECT_EQ(kit::ContainerSocket::scan(refusing, 1, absent).outcome, Outcome::stopped);

    // A file too deep for a socket address exists, but no address can reach it.
    QString deep = folder;
    // Measured in UTF-8 bytes, because that is what a socket address stores; 200 is well over the
    // 108 it can hold on Linux.
    while (deep.toUtf8().size() < 200)
        deep += u"/deeper"_s;
    ASSERT_TRUE(testenv::writeFile(deep + u"/engine.sock"_s, ""));
    // The file exists, so the engine is neither stopped nor missing as far as anyone can tell; it
    // just can't be asked.
    EXPECT_EQ(kit::ContainerSocket::scan(deep + u"/engine.sock"_s, 1, absent).outcome, Outcome::noAnswer);
    // Pins the length of the request, so a change to its text has to be made here too.
    EXPECT_EQ(kit::ContainerSocket::request().size(), 66);
}

} // namespace
