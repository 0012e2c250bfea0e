// The system statistics' costs on a machine of 64 processors: one probe pass over every part
// (CPU, memory, network, GPU and disk) on a fixture /proc and /sys, and the sampler's own CPU use
// when a view asks for every part each half second, counted across its queue and the main
// thread.
#include "kit/system/PellmarActivity.h"
#include "kit/widgets/stats/SystemStatsProbe.h"
#include "kit/widgets/stats/SystemStatsSampler.h"
#include "platform/fake/FakeActivitySource.h"
#include "platform/fake/ManualScheduler.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <ctime>

using namespace Qt::StringLiterals;

namespace {

constexpr int processorCount = 64;

void write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

// /proc/stat of 64 processors whose counters have moved on by `step`.
QByteArray stat(quint64 step)
{
    QByteArray text = "cpu  1 2 3 4 5 6 7 8 0 0\n";
    for (int cpu = 0; cpu < processorCount; ++cpu) {
        const quint64 base = 1'000'000 + quint64(cpu) * 1000 + step * 100;
        text += "cpu" + QByteArray::number(cpu) + ' ' + QByteArray::number(base) + " 10 " + QByteArray::number(base / 2)
                + ' ' + QByteArray::number(base * 3) + " 100 5 7 0 0 0\n";
    }
    return text + "intr 123456 1 2 3\nctxt 987654\nbtime 1704434700\nprocesses 4242\n";
}

// A machine's tree: four real interfaces among sixteen, one card, memory with pressure.
QString makeTree(const QString &root)
{
    write(root + u"/proc/stat"_s, stat(0));
    write(root + u"/proc/meminfo"_s, "MemTotal:       65536000 kB\nMemFree:        1000000 kB\nMemAvailable:   32000000 kB\n"
                                     "Buffers: 1 kB\nCached: 1 kB\nSwapCached: 0 kB\nActive: 1 kB\nInactive: 1 kB\n"
                                     "SwapTotal:       8000000 kB\nSwapFree:        7000000 kB\n");
    write(root + u"/proc/pressure/memory"_s, "some avg10=0.50 avg60=0.10 avg300=0.00 total=12345\n"
                                             "full avg10=0.00 avg60=0.00 avg300=0.00 total=2345\n");
    QByteArray dev = "Inter-|   Receive\n face |bytes packets\n";
    const char *names[] = {"lo", "eth0", "eth1", "wlan0", "enp3s0", "docker0", "tun0", "veth1", "veth2", "veth3",
                           "veth4", "br-1", "virbr0", "wg0", "veth5", "veth6"};
    for (const char *name : names) {
        dev += QByteArray("  ") + name + ": 123456789 98765 0 0 0 0 0 0 987654321 87654 0 0 0 0 0 0\n";
        // As a running card shows itself: running is in the operational state, not the flags.
        write(root + u"/sys/class/net/"_s + QLatin1StringView(name) + u"/flags"_s, "0x1003\n");
        write(root + u"/sys/class/net/"_s + QLatin1StringView(name) + u"/operstate"_s, "up\n");
    }
    write(root + u"/proc/net/dev"_s, dev);
    write(root + u"/sys/class/drm/card0/device/gpu_busy_percent"_s, "12\n");
    return root;
}

void BM_ProbePassAllParts(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString root = makeTree(dir.path());
    kit::SystemStatsProbe probe(root);
    double now = 0;
    for (auto _ : state) {
        now += 1;
        benchmark::DoNotOptimize(probe.cpu(now));
        benchmark::DoNotOptimize(probe.memory());
        benchmark::DoNotOptimize(probe.network(now));
        benchmark::DoNotOptimize(probe.gpu());
        benchmark::DoNotOptimize(probe.disk());
    }
}
BENCHMARK(BM_ProbePassAllParts)->Unit(benchmark::kMicrosecond);

double processSeconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Each iteration is one tick of the timer at 0.5 s: the pass on the queue and its merge on the
// main thread. `cpu_share` is the process's CPU time per tick over the half second.
void BM_SamplerAtHalfASecond(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString root = makeTree(dir.path());
    platform::ManualScheduler scheduler;
    platform::FakeActivitySource source;
    kit::PellmarActivity activity({&source}, scheduler);
    double uptime = 1000;
    kit::SystemStatsSampler sampler(60, u"bench.stats"_s, activity, scheduler, [&] { return uptime; }, root);
    sampler.demand(u"view"_s, kit::SystemStatsDemand::make(kit::SystemStatsParts::all(), 0.5, true));
    sampler.waitForQueue();
    QCoreApplication::sendPostedEvents();

    quint64 step = 0;
    double spent = 0;
    for (auto _ : state) {
        state.PauseTiming();
        write(root + u"/proc/stat"_s, stat(++step));
        state.ResumeTiming();
        const double before = processSeconds();
        uptime += 0.5;
        scheduler.advance(0.5);
        sampler.waitForQueue();
        QCoreApplication::sendPostedEvents();
        spent += processSeconds() - before;
    }
    state.counters["cpu_share"] = benchmark::Counter(spent / 0.5 / static_cast<double>(state.iterations()));
    state.counters["samples"] = sampler.samplesTaken();
}
BENCHMARK(BM_SamplerAtHalfASecond)->Unit(benchmark::kMicrosecond);

} // namespace
