/*
 * Checks the two sources of listening TCP sockets, the tables under /proc and the output of lsof,
 * which must both yield records of pid, command and endpoints. Parsing of lsof text runs from a
 * table. One test opens real sockets in this process and compares both sources; another builds a
 * small /proc folder to fix the order, the filtering and the counts exactly.
 */
#include "kit/widgets/dev/LocalListener.h"
#include "kit/files/FileDescriptor.h"

#include "tests/support/CaseName.h"
#include "tests/support/ListeningSocket.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

using kit::LocalListener;

struct ParseCase {
    const char *name;
    QString output;
    QList<LocalListener> listeners;
};

class LocalListenerParse : public testing::TestWithParam<ParseCase> {};

TEST_P(LocalListenerParse, ReadsLsofFields)
{
    EXPECT_EQ(kit::LocalListeners::parse(GetParam().output), GetParam().listeners);
}

// A p line starts a process, c names it and n adds an endpoint. A process without a c line makes
// no record, and n lines ahead of the c line are lost. A pid that is not a number or exceeds 32
// bits becomes 0 but the record stays, so users of the list have to filter it.
INSTANTIATE_TEST_SUITE_P(
    Cases, LocalListenerParse,
    testing::Values(
        ParseCase{"twoProcesses",
                  u"p100\ncnode\nf12\nn*:3000\nn[::1]:3000\np200\ncpostgres\nn127.0.0.1:5432\n"_s,
                  {{100, u"node"_s, {u"*:3000"_s, u"[::1]:3000"_s}}, {200, u"postgres"_s, {u"127.0.0.1:5432"_s}}}},
        ParseCase{"noCommandNoRecord", u"p1\nn*:1\np2\ncx\n"_s, {{2, u"x"_s, {}}}},
        ParseCase{"namesBeforeTheCommandDropped", u"p3\nn*:1\ncvite\nn*:5173"_s, {{3, u"vite"_s, {u"*:5173"_s}}}},
        ParseCase{"badPid", u"p12x\ncnode\nn*:1\np99999999999\ncbig\n"_s, {{0, u"node"_s, {u"*:1"_s}}, {0, u"big"_s, {}}}},
        ParseCase{"carriageReturns", u"p7\r\ncruby\r\nn*:4000\r\n"_s, {{7, u"ruby"_s, {u"*:4000"_s}}}},
        ParseCase{"secondCommandWins", u"p8\nca\ncb\n"_s, {{8, u"b"_s, {}}}},
        ParseCase{"empty", u""_s, {}}),
    testenv::caseName);

// A listening TCP socket of this process on a free port.
struct Listening {
    // Has to stay open while a scan runs, since closing the socket ends the listening.
    kit::FileDescriptor fd;
    // Zero means no socket could be opened, which the test accepts for IPv6 alone.
    int port = 0;
};

Listening listenOn(int family, const char *address)
{
    const testenv::ListeningSocket socket = testenv::ListeningSocket::open(family, address);
    return Listening{kit::FileDescriptor(socket.fd), socket.port};
}

// Other programs on the host may be listening too, so the real scans are narrowed to the record of
// this test process.
std::optional<LocalListener> ours(const QList<LocalListener> &listeners)
{
    for (const LocalListener &listener : listeners) {
        if (listener.pid == ::getpid())
            return listener;
    }
    return std::nullopt;
}

TEST(LocalListener, DirectSourceAndLsofSeeTheSameEndpoints)
{
    // The opening order matters: the scan reports endpoints by descriptor number, and expected
    // below is built in this same order.
    const Listening loopback = listenOn(AF_INET, "127.0.0.1");
    const Listening wildcard = listenOn(AF_INET, "0.0.0.0");
    const Listening loopback6 = listenOn(AF_INET6, "::1");
    ASSERT_TRUE(loopback.port && wildcard.port);
    QStringList expected{u"127.0.0.1:%1"_s.arg(loopback.port), u"*:%1"_s.arg(wildcard.port)};
    if (loopback6.port) // a sandbox may have no IPv6
        expected.append(u"[::1]:%1"_s.arg(loopback6.port));

    kit::ListenerScanCounts counts;
    const std::optional<LocalListener> direct = ours(kit::LocalListeners::listening(counts));
    ASSERT_TRUE(direct);
    EXPECT_EQ(direct->endpoints, expected) << "in descriptor order";
    EXPECT_EQ(direct->command, kit::LocalListeners::processName(::getpid()));
    // A lower bound, because the count takes in more than this test's own sockets.
    EXPECT_GE(counts.socketCount, expected.size());

    const std::optional<QList<LocalListener>> viaLsof = kit::LocalListeners::viaLsof();
    // The direct source has been checked by now, so a host without lsof skips just the comparison.
    if (!viaLsof)
        GTEST_SKIP() << "no lsof here";
    const std::optional<LocalListener> listed = ours(*viaLsof);
    ASSERT_TRUE(listed);
    EXPECT_EQ(listed->pid, direct->pid);
    // Compared as sets, so the order in which lsof prints the endpoints does not matter.
    EXPECT_EQ(QSet<QString>(listed->endpoints.cbegin(), listed->endpoints.cend()),
              QSet<QString>(expected.cbegin(), expected.cend()));
}

TEST(LocalListener, ProcessesVanishingOrUnreadableAreLeftOut)
{
    // A /proc of our own: one listening socket of each family, three processes.
    const QString proc = testenv::freshFolder(u"proc"_s);
    ASSERT_TRUE(testenv::writeFile(proc + u"/net/tcp"_s,
                                   "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  timeout inode\n"
                                   "   0: 0100007F:0BB8 00000000:0000 0A 00000000:00000000 00:00000000 00000000  1000        0 111 1\n"
                                   "   1: 0100007F:0BB9 0100007F:0BB8 01 00000000:00000000 00:00000000 00000000  1000        0 112 1\n"
                                   "   2: garbage\n"));
    // The all-zero address on 1F90 becomes *:8080, and the one ending in 01000000 on 1F91 becomes
    // [::1]:8081.
    ASSERT_TRUE(testenv::writeFile(proc + u"/net/tcp6"_s,
                                   "  sl  local_address\n"
                                   "   0: 00000000000000000000000000000000:1F90 00000000000000000000000000000000:0000 0A 0:0 0:0 0 1000 0 113 1\n"
                                   "   1: 00000000000000000000000001000000:1F91 00000000000000000000000000000000:0000 0A 0:0 0:0 0 1000 0 114 1\n"));
    // A null comm writes no comm file at all, which is how a process looks whose name can no
    // longer be read. The descriptors are links whose target text carries the socket's inode.
    const auto process = [&proc](const QString &pid, const QByteArray &comm, const QMap<QString, QString> &fds) {
        QDir().mkpath(proc + u'/' + pid + u"/fd"_s);
        if (!comm.isNull())
            testenv::writeFile(proc + u'/' + pid + u"/comm"_s, comm);
        for (auto it = fds.cbegin(); it != fds.cend(); ++it)
            QFile::link(it.value(), proc + u'/' + pid + u"/fd/"_s + it.key());
    };
    // By number the descriptors run 3, 5, 6, 10, giving 3000, then 8081, then 8080; sorted as
    // text, 10 would come first.
    process(u"42"_s, "node\n",
            {{u"3"_s, u"socket:[111]"_s}, {u"4"_s, u"/dev/null"_s}, {u"10"_s, u"socket:[113]"_s},
             {u"5"_s, u"socket:[112]"_s}, {u"6"_s, u"socket:[114]"_s}});
    process(u"43"_s, QByteArray(), {{u"3"_s, u"socket:[113]"_s}}); // gone before its name was read
    process(u"44"_s, "quiet\n", {{u"3"_s, u"pipe:[9]"_s}});

    kit::ListenerScanCounts counts;
    const QList<LocalListener> found = kit::LocalListeners::listening(counts, proc);
    EXPECT_EQ(found, (QList<LocalListener>{{42, u"node"_s, {u"127.0.0.1:3000"_s, u"[::1]:8081"_s, u"*:8080"_s}}}));
    EXPECT_EQ(counts.processCount, 3);
    // Five descriptors of process 42 and one each of 43 and 44.
    EXPECT_EQ(counts.descriptorCount, 7);
    // Counts each socket link, listening or not: four in process 42, including the connection 112,
    // and one in 43, which yields no record.
    EXPECT_EQ(counts.socketCount, 5);
}

} // namespace
