/*
 * Runs the process probe against a made-up /proc tree and a clock that the tests move by hand. CPU
 * shares need two samples: a test writes processes, samples once for a baseline, moves the clock,
 * rewrites the counters and samples again. ProcTree holds both the files and the time, and
 * shareOf() works out the expected share from ticks and seconds. The last test uses the real
 * system and so checks just what holds on any machine.
 */
#include "kit/widgets/system/TopAppsProbe.h"

#include "tests/kit/widgets/stats/SystemStatsFixture.h"

#include <gtest/gtest.h>

#include <QFile>

#include <algorithm>
#include <array>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

using kit::TopAppsRunningApp;
using kit::TopAppsSample;
using kit::TopAppsUsage;

// The boot clock counts in nanoseconds.
constexpr quint64 kSecond = 1'000'000'000;

struct FakeProcess {
    int pid;
    int parent;
    QString exe;
    quint64 userTicks = 0;
    quint64 systemTicks = 0;
    // Start time in ticks. Together with the pid it tells a process from a later one that got the
    // same id.
    quint64 started = 1000;
    QByteArray comm = "proc";
    // RssAnon, RssShmem and VmSwap in kB.
    std::array<quint64, 3> memoryKB{100, 20, 4};
    // Defaults to the user who runs the test, since processes of other users are left out of the
    // sample.
    uint uid = ::getuid();
};

// A /proc tree of fake processes and a boot clock moved by hand.
class ProcTree {
public:
    // "0-1" stands for two processors, which is where the factor 2 in shareOf() comes from.
    ProcTree() { m_tree.write(u"sys/devices/system/cpu/online"_s, "0-1\n"); }

    // Writes the files of one process. A second call with the same pid replaces them, which is how
    // a test lets counters grow or an id pass to a new program.
    void put(const FakeProcess &p) const
    {
        const QString dir = u"proc/"_s + QString::number(p.pid) + u'/';
        // The position of each number matters: user and system ticks are fields 14 and 15 and the
        // start time is field 22, counted from the pid.
        m_tree.write(dir + u"stat"_s, QByteArray::number(p.pid) + " (" + p.comm + ") S " + QByteArray::number(p.parent)
                                           + " 0 0 0 -1 0 0 0 0 0 " + QByteArray::number(p.userTicks) + ' '
                                           + QByteArray::number(p.systemTicks) + " 0 0 20 0 1 0 "
                                           + QByteArray::number(p.started) + " 1000 100 0\n");
        m_tree.write(dir + u"status"_s, "Name:\tproc\nUid:\t" + QByteArray::number(p.uid) + "\t0\t0\t0\nRssAnon:\t"
                                             + QByteArray::number(p.memoryKB[0]) + " kB\nRssShmem:\t"
                                             + QByteArray::number(p.memoryKB[1]) + " kB\nVmSwap:\t"
                                             + QByteArray::number(p.memoryKB[2]) + " kB\n");
        const QString link = root() + u'/' + dir + u"exe"_s;
        // QFile::link() does not replace an existing file, so without this a second put() would
        // leave the old program in place.
        QFile::remove(link);
        if (!p.exe.isEmpty())
            QFile::link(p.exe, link);
    }
    const stats_test::FixtureTree &tree() const { return m_tree; }
    QString root() const { return m_tree.root(); }

    quint64 now = 10 * kSecond;
    // The function reads now through this object, so the ProcTree has to outlive the probe and
    // must not move. The tests declare it first for that reason.
    kit::TopAppsProbe::BootClock clock()
    {
        return [this] { return now; };
    }

private:
    stats_test::FixtureTree m_tree;
};

// Share of the whole machine, not of one processor. At 100 ticks a second, 40 ticks are 0.4 s of
// work; 2 s on two processors offer 4 s, which gives 0.1.
double shareOf(quint64 ticks, double seconds)
{
    return double(ticks) * 1e9 / double(::sysconf(_SC_CLK_TCK)) / (seconds * 1e9 * 2);
}

// The pointer leads into the sample, so it is valid only as long as the sample lives; nullptr
// means no such group.
const TopAppsUsage *usageOf(const TopAppsSample &sample, const QString &key)
{
    const auto found = std::ranges::find(sample.usages, key, &TopAppsUsage::key);
    return found == sample.usages.end() ? nullptr : &*found;
}

TEST(TopAppsProbe, GroupsTheUsersProcessesByOwner)
{
    ProcTree proc;
    const QString foo = u"/usr/bin/foo"_s, chain = u"/opt/chain/app"_s;
    const QSet<QString> appPaths{foo, chain};
    const QList<TopAppsRunningApp> running{{200, u"Foo Editor"_s}, {210, u"Foo Editor Preview"_s}, {400, u"Chain"_s}};

    proc.put({.pid = 1, .parent = 0, .exe = u"/usr/lib/systemd/systemd"_s, .uid = ::getuid() + 2});
    proc.put({.pid = 100, .parent = 1, .exe = u"/usr/lib/systemd/systemd"_s, .userTicks = 10});
    proc.put({.pid = 200, .parent = 100, .exe = foo, .userTicks = 100, .systemTicks = 100});
    proc.put({.pid = 201, .parent = 200, .exe = u"/usr/bin/foo-helper"_s});
    // A command name holding ") (" must not shift the fields.
    proc.put({.pid = 202, .parent = 201, .exe = u"/usr/bin/python3 (deleted)"_s, .comm = "a) (b) S 7 ("});
    // Its parent leads to no application and its path is not listed. What ties it to foo is its
    // window name, which begins with the whole name "Foo Editor".
    proc.put({.pid = 210, .parent = 100, .exe = u"/usr/lib/foo/preview"_s});
    proc.put({.pid = 300, .parent = 100, .exe = u"/usr/bin/old"_s, .userTicks = 10, .started = 5000});
    // A chain of thirteen helpers below an application: the twelfth finds it, the thirteenth
    // gives up and counts for the system.
    proc.put({.pid = 400, .parent = 100, .exe = chain});
    for (int pid = 401; pid <= 413; ++pid)
        proc.put({.pid = pid, .parent = pid - 1, .exe = u"/usr/bin/sh"_s});
    // The processes from 500 on stay out of the sample: one belongs to another user, and the
    // others lack a usable status, stat or exe.
    proc.put({.pid = 500, .parent = 100, .exe = foo, .uid = ::getuid() + 1});
    proc.put({.pid = 600, .parent = 100, .exe = foo});
    proc.tree().pipe(u"proc/600/status"_s);
    proc.put({.pid = 700, .parent = 100, .exe = foo});
    proc.tree().remove(u"proc/700/stat"_s);
    proc.put({.pid = 800, .parent = 100, .exe = {}});

    kit::TopAppsProbe probe(proc.root(), proc.clock());
    const TopAppsSample first = probe.sample(appPaths, running);
    EXPECT_FALSE(first.hasCPU);
    // 25 processes were written. Pid 1, which has another user, and 500, 600, 700 and 800 drop
    // out.
    EXPECT_EQ(first.processCount, 20);
    EXPECT_TRUE(std::ranges::all_of(first.usages, [](const TopAppsUsage &u) { return u.cpu == 0; }));

    proc.now += 2 * kSecond;
    proc.put({.pid = 100, .parent = 1, .exe = u"/usr/lib/systemd/systemd"_s, .userTicks = 50});
    proc.put({.pid = 200, .parent = 100, .exe = foo, .userTicks = 160, .systemTicks = 140});
    proc.put({.pid = 201, .parent = 200, .exe = u"/usr/bin/foo-helper"_s, .userTicks = 100});
    // The three processes of foo used 100, 100 and 300 ticks since the first sample.
    proc.put({.pid = 202, .parent = 201, .exe = u"/usr/bin/python3"_s, .userTicks = 300, .comm = "a) (b) S 7 ("});
    // Process 300 ended and its id went to a new process, with more time than the old had.
    proc.put({.pid = 300, .parent = 100, .exe = u"/usr/bin/newtool"_s, .userTicks = 500, .started = 9000});
    const TopAppsSample second = probe.sample(appPaths, running);
    EXPECT_TRUE(second.hasCPU);
    EXPECT_EQ(second.processCount, 20);

    const quint64 each = (100 + 20 + 4) * 1024;
    const struct {
        QString key;
        TopAppsUsage usage;
    } expected[] = {
        // 200, 201, 202 and 210 (by its name); their shares pass one machine and are capped.
        {u"app:/usr/bin/foo"_s, {u"app:/usr/bin/foo"_s, u"Foo Editor"_s, foo, 1.0, 4 * each, 4}},
        {u"app:/opt/chain/app"_s, {u"app:/opt/chain/app"_s, u"Chain"_s, chain, 0, 13 * each, 13}},
        // 100, the new 300 (no share for the time of the old one) and 413.
        {u"system:System"_s, {u"system:System"_s, u"System"_s, std::nullopt, shareOf(40, 2), 3 * each, 3}},
    };
    EXPECT_EQ(second.usages.size(), 3);
    for (const auto &e : expected) {
        const TopAppsUsage *usage = usageOf(second, e.key);
        ASSERT_TRUE(usage) << e.key.toStdString();
        EXPECT_EQ(usage->name, e.usage.name);
        EXPECT_EQ(usage->bundlePath, e.usage.bundlePath);
        EXPECT_DOUBLE_EQ(usage->cpu, e.usage.cpu) << e.key.toStdString();
        EXPECT_EQ(usage->memory, e.usage.memory) << e.key.toStdString();
        EXPECT_EQ(usage->processes, e.usage.processes) << e.key.toStdString();
    }
    // Proves that the cap was put to use above: at 100 ticks a second the uncapped share is 5 s of
    // 4 s, or 1.25.
    EXPECT_GT(shareOf(100 + 100 + 300, 2), 1.0);
}

// The same probe is asked twice, so a name from the first sample must not stick. Until a window
// name is known, the file name is used, while the key stays the same.
TEST(TopAppsProbe, NamesAnApplicationByItsWindowOnceTheHostKnowsIt)
{
    ProcTree proc;
    const QString foo = u"/usr/bin/foo"_s;
    proc.put({.pid = 100, .parent = 0, .exe = u"/usr/lib/systemd/systemd"_s});
    proc.put({.pid = 200, .parent = 100, .exe = foo});
    kit::TopAppsProbe probe(proc.root(), proc.clock());
    const TopAppsSample before = probe.sample({foo}, {});
    ASSERT_TRUE(usageOf(before, u"app:/usr/bin/foo"_s));
    EXPECT_EQ(usageOf(before, u"app:/usr/bin/foo"_s)->name, u"foo"_s);
    proc.now += 2 * kSecond;
    const TopAppsSample after = probe.sample({foo}, {{200, u"Foo Editor"_s}});
    ASSERT_TRUE(usageOf(after, u"app:/usr/bin/foo"_s));
    EXPECT_EQ(usageOf(after, u"app:/usr/bin/foo"_s)->name, u"Foo Editor"_s);
}

TEST(TopAppsProbe, SharesOnlyBetweenATenthOfASecondAndAMinute)
{
    // Both limits are excluded: exactly 0.1 s and exactly 60 s give no share, 0.2 s and 59.9 s do.
    const struct {
        double seconds;
        bool hasCPU;
    } cases[] = {{0, false}, {0.1, false}, {0.2, true}, {59.9, true}, {60, false}, {600, false}};
    for (const auto &c : cases) {
        // A new tree and probe for each case, so that no earlier baseline shortens the interval.
        ProcTree proc;
        proc.put({.pid = 100, .parent = 1, .exe = u"/usr/bin/worker"_s, .userTicks = 0});
        kit::TopAppsProbe probe(proc.root(), proc.clock());
        probe.sample({}, {});
        proc.now += quint64(c.seconds * double(kSecond));
        proc.put({.pid = 100, .parent = 1, .exe = u"/usr/bin/worker"_s, .userTicks = 1});
        const TopAppsSample sample = probe.sample({}, {});
        EXPECT_EQ(sample.hasCPU, c.hasCPU) << c.seconds;
        ASSERT_EQ(sample.usages.size(), 1);
        EXPECT_DOUBLE_EQ(sample.usages[0].cpu, c.hasCPU ? shareOf(1, c.seconds) : 0) << c.seconds;
    }

    ProcTree proc;
    proc.put({.pid = 100, .parent = 1, .exe = u"/usr/bin/worker"_s});
    kit::TopAppsProbe probe(proc.root(), proc.clock());
    probe.sample({}, {});
    // One second lies well inside the limits, so reset() alone explains the missing share.
    proc.now += kSecond;
    probe.reset();
    EXPECT_FALSE(probe.sample({}, {}).hasCPU);
}

TEST(TopAppsProbe, SamplesThisSystem)
{
    kit::TopAppsProbe probe;
    const TopAppsSample sample = probe.sample({}, {});
    EXPECT_FALSE(sample.hasCPU);
    // The test's own process is there to be counted.
    EXPECT_GE(sample.processCount, 1);
    EXPECT_FALSE(sample.usages.isEmpty());
}

} // namespace
