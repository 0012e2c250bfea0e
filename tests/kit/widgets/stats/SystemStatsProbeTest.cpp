/*
 * Checks the readings of processor load, memory, network, graphics load, disk space and processor
 * kinds. Most tests write a small /proc and /sys tree, read it through a probe, change the files
 * and read again; a few use the running machine and check little more than ranges. Processor and
 * network figures are differences between two readings, so a first call gives nothing and the
 * times passed in decide whether a later one does. Those bases and the list of graphics cards live
 * in the probe, so the order of calls within a test matters.
 */
#include "kit/widgets/stats/SystemStatsProbe.h"

#include "tests/kit/widgets/stats/SystemStatsFixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QThread>

#include <limits>

using namespace Qt::StringLiterals;

namespace {

using kit::SystemStatsCoreKind;
using kit::SystemStatsPressure;
using kit::SystemStatsProbe;

// /proc/stat with one line per processor of user nice system idle iowait irq softirq steal.
QByteArray statOf(const QList<std::array<quint64, 8>> &cpus)
{
    // The summary line is the same in every text built here, so load worked out from it would not
    // change. The expected figures can come only from the lines per processor.
    QByteArray text = "cpu  1 2 3 4 5 6 7 8 0 0\n";
    for (qsizetype i = 0; i < cpus.size(); ++i) {
        text += "cpu" + QByteArray::number(i);
        for (quint64 value : cpus[i])
            text += ' ' + QByteArray::number(value);
        // Two more columns follow the eight given ones, as in the kernel's format, where they hold
        // guest time.
        text += " 0 0\n";
    }
    return text + "intr 1 2 3\nctxt 5\n";
}

QByteArray netDev(const QList<std::tuple<QByteArray, quint64, quint64, quint64>> &interfaces)
{
    // The real file starts with two heading lines, which a reader has to get past; the second even
    // has a bar where the data lines have a colon.
    QByteArray text = "Inter-|   Receive                            |  Transmit\n"
                      " face |bytes    packets errs drop fifo frame compressed multicast|bytes packets\n";
    // Received bytes are the first number after the colon and sent bytes the ninth, after eight
    // receive columns.
    for (const auto &[name, received, sent, packets] : interfaces)
        text += "  " + name + ": " + QByteArray::number(received) + ' ' + QByteArray::number(packets)
                + " 0 0 0 0 0 0 " + QByteArray::number(sent) + ' ' + QByteArray::number(packets) + " 0 0 0 0 0 0\n";
    return text;
}

TEST(SystemStatsProbe, CpuIsATwoPointReading)
{
    stats_test::FixtureTree tree;
    tree.write(u"proc/stat"_s, statOf({{100, 0, 100, 800, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}}));
    SystemStatsProbe probe(tree.root());
    EXPECT_EQ(probe.cpu(10), std::nullopt);

    // First: 30 user + 10 nice, 20 system + 5 irq + 5 softirq, 20 idle + 10 iowait. Second: still.
    tree.write(u"proc/stat"_s, statOf({{130, 10, 120, 820, 10, 5, 5, 0}, {0, 0, 0, 0, 0, 0, 0, 0}}));
    const auto cpu = probe.cpu(11);
    ASSERT_TRUE(cpu);
    ASSERT_EQ(cpu->cores.size(), 2);
    // The first processor gained 100 ticks, 30 of them idle or waiting for input and output, so 70
    // were busy.
    EXPECT_DOUBLE_EQ(cpu->cores[0], 70.0 / 100.0);
    // This processor gained no ticks at all, and 0 of 0 has to come out as 0 instead of NaN.
    EXPECT_EQ(cpu->cores[1], 0.0);
    // Ticks are pooled over the processors before dividing: 40 user ticks of 100 give 0.4. An
    // average of the two processors' shares would give 0.2.
    EXPECT_DOUBLE_EQ(cpu->user, 0.4);
    EXPECT_DOUBLE_EQ(cpu->system, 0.3);
    EXPECT_DOUBLE_EQ(cpu->total, cpu->user + cpu->system);

    // Eight seconds or more: only a new base; a call a second after that reads again.
    EXPECT_EQ(probe.cpu(19), std::nullopt);
    tree.write(u"proc/stat"_s, statOf({{140, 10, 120, 830, 10, 5, 5, 0}, {1, 0, 0, 1, 0, 0, 0, 0}}));
    EXPECT_TRUE(probe.cpu(20));

    // A processor more: nothing, and the new count is the base.
    tree.write(u"proc/stat"_s, statOf({{140, 10, 120, 830, 10, 5, 5, 0}, {1, 0, 0, 1, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}}));
    EXPECT_EQ(probe.cpu(21), std::nullopt);

    // After this the next call counts as a first reading, although the last one was only half a
    // second earlier.
    probe.forgetBaselines();
    EXPECT_EQ(probe.cpu(21.5), std::nullopt);
}

TEST(SystemStatsProbe, CpuCountersPastTheTopAndGoneBack)
{
    constexpr quint64 top = std::numeric_limits<quint64>::max();
    stats_test::FixtureTree tree;
    tree.write(u"proc/stat"_s, statOf({{top, 0, 0, 100, 0, 0, 0, 0}, {50, 0, 50, 100, 0, 0, 0, 0}}));
    SystemStatsProbe probe(tree.root());
    probe.cpu(0);
    // The user counter wraps to 9 (10 ticks); the second processor's idle went back by 3.
    tree.write(u"proc/stat"_s, statOf({{9, 0, 0, 110, 0, 0, 0, 0}, {60, 0, 50, 97, 0, 0, 0, 0}}));
    const auto cpu = probe.cpu(1);
    ASSERT_TRUE(cpu);
    // Unsigned subtraction carries the wrap: 9 less the top value is 10 user ticks, and with 10
    // idle ticks that makes 10 / 20.
    EXPECT_DOUBLE_EQ(cpu->cores[0], 0.5);
    // Idle going from 100 to 97 would be 2^64 - 3 ticks if read as a wrap, and the load would drop
    // to almost nothing. It counts as 0 instead, which leaves 10 busy ticks of 10.
    EXPECT_DOUBLE_EQ(cpu->cores[1], 1.0);
}

TEST(SystemStatsProbe, BadProcFilesGiveNothing)
{
    stats_test::FixtureTree tree;
    SystemStatsProbe probe(tree.root());
    EXPECT_EQ(probe.cpu(0), std::nullopt);
    EXPECT_EQ(probe.memory(), std::nullopt);
    EXPECT_EQ(probe.network(0), std::nullopt);
    EXPECT_EQ(probe.gpu(), std::nullopt);

    // In turn: too few columns, a column that is no number, a line without its end, and a number
    // beyond 64 bits.
    for (const QByteArray &stat : {QByteArray("cpu0 1 2 3\n"), QByteArray("cpu0 1 2 x 4 5\n"), QByteArray("cpu0 1 2 3 4"),
                                   QByteArray("cpu0 99999999999999999999999 1 1 1 1\n")}) {
        // The text is written twice, so the third case runs its two copies together into one line.
        tree.write(u"proc/stat"_s, stat + stat);
        SystemStatsProbe fresh(tree.root());
        // A first call gives nothing even with a good file, so the second one is the one checked.
        fresh.cpu(0);
        EXPECT_EQ(fresh.cpu(1), std::nullopt) << stat.constData();
    }

    // Named pipes where the files should be: nothing, and no wait.
    for (const QString &node : {u"proc/stat"_s, u"proc/meminfo"_s, u"proc/net/dev"_s, u"proc/pressure/memory"_s,
                                u"sys/class/drm/card0/device/gpu_busy_percent"_s, u"sys/devices/cpu_core/cpus"_s})
        tree.pipe(node);
    // A new probe starts without anything the first one kept from the empty tree.
    SystemStatsProbe piped(tree.root());
    EXPECT_EQ(piped.cpu(0), std::nullopt);
    EXPECT_EQ(piped.memory(), std::nullopt);
    EXPECT_EQ(piped.network(0), std::nullopt);
    EXPECT_EQ(piped.gpu(), std::nullopt);
    EXPECT_TRUE(SystemStatsProbe::readCoreKinds(tree.root()).isEmpty());
}

TEST(SystemStatsProbe, MemoryAndPressure)
{
    stats_test::FixtureTree tree;
    tree.write(u"proc/meminfo"_s, "MemTotal:       16000000 kB\nMemFree:  100 kB\nMemAvailable:    4000000 kB\n"
                                  "SwapTotal:       2000000 kB\nSwapFree:        1500000 kB\n");
    SystemStatsProbe probe(tree.root());
    auto memory = probe.memory();
    ASSERT_TRUE(memory);
    EXPECT_EQ(memory->total, 16000000ull * 1024);
    // Used is total less available, 16,000,000 - 4,000,000 kB. MemFree is in the file with a far
    // smaller figure, which would give a different result if it were taken instead.
    EXPECT_EQ(memory->used, 12000000ull * 1024);
    EXPECT_EQ(memory->swapUsed, 500000ull * 1024);
    // The tree has no pressure file yet, and that reads as normal.
    EXPECT_EQ(memory->pressure, SystemStatsPressure::normal);

    // A "some" average of 10 or more is a warning and a "full" average of 5 or more is critical,
    // whatever "some" says; 9.99 and 4.99 fall just short. The third row is critical with "some"
    // at 1. Text that cannot be parsed counts as normal.
    const std::pair<QByteArray, SystemStatsPressure> pressures[] = {
        {"some avg10=9.99 avg60=0 avg300=0 total=1\nfull avg10=4.99 avg60=0 avg300=0 total=1\n", SystemStatsPressure::normal},
        {"some avg10=10.00 avg60=0 avg300=0 total=1\nfull avg10=0.00 avg60=0 avg300=0 total=1\n", SystemStatsPressure::warning},
        {"some avg10=1.00 avg60=0 avg300=0 total=1\nfull avg10=5.00 avg60=0 avg300=0 total=1\n", SystemStatsPressure::critical},
        {"some avg10=50.00 avg60=0 avg300=0 total=1\nfull avg10=20 avg60=0 avg300=0 total=1\n", SystemStatsPressure::critical},
        {"some avg10=\nfull", SystemStatsPressure::normal},
    };
    for (const auto &[text, pressure] : pressures) {
        tree.write(u"proc/pressure/memory"_s, text);
        EXPECT_EQ(probe.memory()->pressure, pressure) << text.constData();
    }

    // No swap figures, and more available than in total: used 0, never above the total.
    tree.write(u"proc/meminfo"_s, "MemTotal: 1000 kB\nMemAvailable: 2000 kB\nSwapTotal: 10 kB\nSwapFree: 20 kB\n");
    memory = probe.memory();
    ASSERT_TRUE(memory);
    // Subtracting 2000 from 1000 in unsigned numbers would wrap to a huge value, so the result is
    // held at 0; the same goes for swap.
    EXPECT_EQ(memory->used, 0u);
    EXPECT_EQ(memory->swapUsed, 0u);
    // The total is complete but the available figure is cut off. Without it used memory is
    // unknown, so the whole reading is dropped.
    tree.write(u"proc/meminfo"_s, "MemTotal: 1000 kB\nMemAvail");
    EXPECT_EQ(probe.memory(), std::nullopt);
}

TEST(SystemStatsProbe, NetworkCountsOnlyEthernetAndWifiThatAreUp)
{
    stats_test::FixtureTree tree;
    // Flags and operational states as the kernel writes them: running shows in the state only.
    const std::tuple<QString, QByteArray, QByteArray> interfaces[] = {
        {u"eth0"_s, "0x1003", "up"}, {u"wlan0"_s, "0x1003", "up"}, {u"enp3s0"_s, "0x1003\n", "down"},
        {u"lo"_s, "0x9", "unknown"}, {u"tun0"_s, "0x1091", "unknown"},
        {u"enp4s0"_s, "0x1003", "down"} /* up, no cable */, {u"wlp2s0"_s, "0x1002", "down"} /* down */,
        {u"wlp3s0"_s, "0x1003", "dormant"} /* not yet associated */,
        {u"eth1"_s, "0x1013", "up"} /* point-to-point */, {u"eth2"_s, "0x1003", ""} /* no state */};
    for (const auto &[name, flags, operstate] : interfaces)
        tree.interface(name, flags, operstate);
    // The loop wrote a file with an empty line for eth2; removing it tests a missing state
    // instead.
    tree.remove(u"sys/class/net/eth2/operstate"_s);
    // A driver that does not track its link counts as running, as the kernel says.
    tree.interface(u"enp3s0"_s, "0x1003", "unknown");

    // Each interface gains the same amounts, so the sum shows how many of them were counted.
    QList<std::tuple<QByteArray, quint64, quint64, quint64>> before, after;
    for (const auto &[name, flags, operstate] : interfaces) {
        before.append({name.toLatin1(), 1000, 2000, 10});
        after.append({name.toLatin1(), 1000 + 100, 2000 + 50, 12});
    }
    tree.write(u"proc/net/dev"_s, netDev(before));
    SystemStatsProbe probe(tree.root());
    EXPECT_EQ(probe.network(1), std::nullopt);
    tree.write(u"proc/net/dev"_s, netDev(after));
    // A gap of 1/32 second is too short for a rate, but these counters still become the base: the
    // next call measures 0.5 seconds from here, not from time 1. The times are sums of powers of
    // two, so the differences are exact and the rates can be compared for equality.
    EXPECT_EQ(probe.network(1.03125), std::nullopt);
    // eth0, wlan0 and enp3s0 count: 300 bytes in and 150 out over half a second.
    tree.write(u"proc/net/dev"_s, netDev([&] {
                   auto later = after;
                   for (auto &[name, received, sent, packets] : later)
                       received += 100, sent += 50, packets += 2;
                   return later;
               }()));
    EXPECT_EQ(probe.network(1.53125), (SystemStatsProbe::Network{600, 300}));

    // An interface whose counters went back was reset and is skipped; none left gives zeros.
    tree.write(u"proc/net/dev"_s, netDev({{"eth0", 5, 5, 1}, {"wlan0", 1300, 2150, 16}}));
    // eth0 fell from 1200 to 5 and is left out, and enp3s0 is gone from the file. wlan0 alone
    // gives 1300 - 1200 = 100 in and 2150 - 2100 = 50 out over one second.
    EXPECT_EQ(probe.network(2.53125), (SystemStatsProbe::Network{100, 50}));
    tree.write(u"proc/net/dev"_s, netDev({{"lo", 5, 5, 1}}));
    EXPECT_EQ(probe.network(3.53125), (SystemStatsProbe::Network{0, 0}));
    // Nothing was counted last time: no base to measure against.
    tree.write(u"proc/net/dev"_s, "Inter\n face\n  eth0: 1 2\n  eth0\n");
    EXPECT_EQ(probe.network(4), std::nullopt);
}

// This machine's own /proc and /sys: an Ethernet or Wi-Fi interface that is up gives a rate
// after two samples, whatever its traffic.
TEST(SystemStatsProbe, MeasuresThisMachinesInterfaces)
{
    const QDir interfaces(u"/sys/class/net"_s);
    bool anyUp = false;
    for (const QString &name : interfaces.entryList(QDir::Dirs | QDir::System | QDir::NoDotAndDotDot)) {
        QFile state(interfaces.filePath(name + u"/operstate"_s));
        QFile flags(interfaces.filePath(name + u"/flags"_s));
        if (!state.open(QIODevice::ReadOnly) || !flags.open(QIODevice::ReadOnly))
            continue;
        bool read = false;
        // With base 16, toUInt accepts the 0x prefix; the flag tells a failed parse from a real
        // zero.
        const uint bits = QString::fromLatin1(flags.readAll().trimmed()).toUInt(&read, 16);
        // This repeats the counting rule apart from the probe, but accepts only the state "up". An
        // interface whose state is "unknown" does not make the test run, so it may skip where the
        // probe would measure something.
        const bool counted = name.startsWith(u"en"_s) || name.startsWith(u"eth"_s) || name.startsWith(u"wl"_s);
        // Up, neither loopback nor point-to-point.
        anyUp = anyUp || (counted && read && (bits & 0x19) == 0x1 && state.readAll().trimmed() == "up");
    }
    if (!anyUp)
        GTEST_SKIP() << "no Ethernet or Wi-Fi interface is up here";

    SystemStatsProbe probe;
    EXPECT_EQ(probe.network(0), std::nullopt);
    // The probe takes its time from the caller, so the real pause and the 0.2 passed below have to
    // agree.
    QThread::msleep(200);
    const std::optional<SystemStatsProbe::Network> rate = probe.network(0.2);
    ASSERT_TRUE(rate) << "an interface that is up was not measured";
    // Zero is allowed, since an interface can be up without any traffic.
    EXPECT_GE(rate->down, 0);
    EXPECT_GE(rate->up, 0);
}

TEST(SystemStatsProbe, TenThousandInterfaces)
{
    stats_test::FixtureTree tree;
    QList<std::tuple<QByteArray, quint64, quint64, quint64>> many;
    for (int i = 0; i < 10000; ++i)
        many.append({"veth" + QByteArray::number(i), quint64(i), quint64(i), 1});
    // The one interface that counts comes last and holds the largest 64-bit values. Zeros, not an
    // empty result, show that it was found and that its counters were read.
    many.append({"eth0", std::numeric_limits<quint64>::max(), std::numeric_limits<quint64>::max(), 1});
    tree.interface(u"eth0"_s);
    tree.write(u"proc/net/dev"_s, netDev(many));
    SystemStatsProbe probe(tree.root());
    probe.network(0);
    EXPECT_EQ(probe.network(1), (SystemStatsProbe::Network{0, 0}));
}

TEST(SystemStatsProbe, GpuIsTheBusiestCard)
{
    stats_test::FixtureTree tree;
    tree.write(u"sys/class/drm/card0/device/gpu_busy_percent"_s, "37\n");
    // This is a connector of card0, not a card. If it were taken for one, the result would be
    // 0.99.
    tree.write(u"sys/class/drm/card0-DP-1/device/gpu_busy_percent"_s, "99\n");
    SystemStatsProbe probe(tree.root());
    EXPECT_EQ(probe.gpu(), 0.37);

    // Figures outside 0 to 100 are held to the range: 250 becomes 1 and -5 becomes 0.
    const std::pair<QByteArray, double> loads[] = {{"250", 1.0}, {"-5", 0.0}, {"0", 0.0}};
    for (const auto &[text, load] : loads) {
        tree.write(u"sys/class/drm/card0/device/gpu_busy_percent"_s, text);
        EXPECT_EQ(probe.gpu(), load) << text.constData();
    }
    tree.write(u"sys/class/drm/card0/device/gpu_busy_percent"_s, "20");
    tree.write(u"sys/class/drm/card1/device/gpu_busy_percent"_s, "60");
    // The cards are found once; a card added later waits for a release.
    EXPECT_EQ(probe.gpu(), 0.2);
    probe.releaseAccelerators();
    EXPECT_EQ(probe.gpu(), 0.6);
    // With one card unreadable and the other gone there is no load to report, which differs from a
    // load of 0.
    tree.write(u"sys/class/drm/card0/device/gpu_busy_percent"_s, "n/a");
    tree.remove(u"sys/class/drm/card1/device/gpu_busy_percent"_s);
    EXPECT_EQ(probe.gpu(), std::nullopt);
}

TEST(SystemStatsProbe, DiskOfTheRootFolder)
{
    stats_test::FixtureTree tree;
    const auto disk = SystemStatsProbe(tree.root()).disk();
    ASSERT_TRUE(disk);
    // The figures are those of the real file system that holds the temporary folder, so only their
    // bounds can be checked.
    EXPECT_GT(disk->total, 0);
    EXPECT_GE(disk->free, 0);
    EXPECT_LE(disk->free, disk->total);
    EXPECT_EQ(SystemStatsProbe(tree.root() + u"/missing"_s).disk(), std::nullopt);
}

TEST(SystemStatsProbe, CoreKinds)
{
    using K = SystemStatsCoreKind;
    stats_test::FixtureTree hybrid;
    hybrid.write(u"sys/devices/cpu_atom/cpus"_s, "0-3\n");
    hybrid.write(u"sys/devices/cpu_core/cpus"_s, "4-9\n");
    const auto kinds = SystemStatsProbe::readCoreKinds(hybrid.root());
    // The position in the list is the processor number, so 0-3 come first as efficiency and 4-9
    // follow as performance.
    EXPECT_EQ(kinds, (QList<K>{K::efficiency, K::efficiency, K::efficiency, K::efficiency, K::performance,
                               K::performance, K::performance, K::performance, K::performance, K::performance}));
    EXPECT_EQ(SystemStatsProbe::countKinds(kinds), (SystemStatsProbe::CoreCounts{4, 6}));

    stats_test::FixtureTree gap;
    gap.write(u"sys/devices/cpu_atom/cpus"_s, "0-1\n");
    gap.write(u"sys/devices/cpu_core/cpus"_s, "3\n");
    // Processor 2 is in neither file. It is kept as unknown so that processor 3 stays at position
    // 3.
    EXPECT_EQ(SystemStatsProbe::readCoreKinds(gap.root()), (QList<K>{K::efficiency, K::efficiency, K::unknown, K::performance}));

    stats_test::FixtureTree capacities;
    for (const auto &[cpu, capacity] : {std::pair{0, "446"}, {1, "446"}, {2, "1024"}})
        capacities.write(u"sys/devices/system/cpu/cpu%1/cpu_capacity"_s.arg(cpu), capacity);
    // The folder name cpufreq also starts with "cpu" but has no number after it, so it must not be
    // taken for a processor.
    capacities.write(u"sys/devices/system/cpu/cpufreq/x"_s, "");
    EXPECT_EQ(SystemStatsProbe::readCoreKinds(capacities.root()), (QList<K>{K::efficiency, K::efficiency, K::performance}));

    stats_test::FixtureTree none;
    EXPECT_TRUE(SystemStatsProbe::readCoreKinds(none.root()).isEmpty());
    // Following this range would mean a list of 100 million entries, so it is turned down and the
    // result is empty.
    none.write(u"sys/devices/cpu_core/cpus"_s, "0-99999999\n");
    EXPECT_TRUE(SystemStatsProbe::readCoreKinds(none.root()).isEmpty());
}

TEST(SystemStatsProbe, LiveMachineOnce)
{
    SystemStatsProbe probe;
    probe.cpu(0);
    // The calls come right after one another, whatever times they pass. The real counters may not
    // have moved, so an empty result is accepted.
    const auto cpu = probe.cpu(0.5);
    if (cpu) {
        EXPECT_GE(cpu->total, 0.0);
        EXPECT_LE(cpu->total, 1.0);
    }
    const auto memory = probe.memory();
    ASSERT_TRUE(memory);
    EXPECT_LE(memory->used, memory->total);
    EXPECT_TRUE(probe.disk());
    const auto counts = SystemStatsProbe::coreCounts();
    // Processors of unknown kind are in the list but in neither count, so the sum may be smaller
    // than the list.
    EXPECT_LE(counts.efficiency + counts.performance, SystemStatsProbe::coreKinds().size());
    (void)SystemStatsProbe::hasGPU();
}

} // namespace
