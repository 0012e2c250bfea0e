#include "bench/LibraryFixture.h"
#include "core/records/store/MemoryKeyStore.h"
#include "core/records/store/VaviSealedBox.h"
#include "core/records/store/VaviStore.h"
#include "kit/files/PrivateFile.h"
#include "kit/system/FreedMemory.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <fstream>
#include <limits>
#include <map>
#include <string>
#include <thread>

using namespace vavi;

// Saving and loading the whole history through the sealed store, each beside its floor measured
// in the same iteration on the same files: for a save, writing and flushing as many bytes from a
// warm buffer; for a load, reading the file and opening its box in place, each load into memory
// the process has handed back, as the first load of a run meets it. The ratio to the floor
// is what the JSON codec and the store add; the peak RSS growth is what one operation costs in
// memory beyond what the process held before it (the library being saved, or nothing).

namespace {

const QByteArray benchKey(32, '\x3c');

struct BenchStore {
    QTemporaryDir scratch;
    VaviStore store{scratch.path() + QStringLiteral("/Pellmar Clipboard"), std::make_shared<MemoryKeyStore>(benchKey)};
};

const VaviLibrary &library(int count)
{
    static std::map<int, VaviLibrary> built;
    auto found = built.find(count);
    if (found == built.end())
        found = built.emplace(count, makeBenchLibrary(count)).first;
    return found->second;
}

// A figure of /proc/self/status in kB ("VmRSS", "VmHWM").
qint64 statusKilobytes(const std::string &name)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(name + ':', 0) == 0)
            return std::stoll(line.substr(name.size() + 1));
    }
    return 0;
}

// Measures the highest RSS above the present one while it lives: the kernel's high-water mark is
// reset to the current RSS first.
class PeakGrowth {
public:
    PeakGrowth()
    {
        std::ofstream("/proc/self/clear_refs") << "5";
        m_before = statusKilobytes("VmRSS");
    }
    double megabytes() const { return static_cast<double>(statusKilobytes("VmHWM") - m_before) / 1024.0; }
    double retainedMegabytes() const { return static_cast<double>(statusKilobytes("VmRSS") - m_before) / 1024.0; }

private:
    qint64 m_before = 0;
};

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// CPU seconds of the whole process, the store's writer thread included. On a shared machine the
// real time of an operation swings with the load; its CPU time much less so.
double processCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

struct Figures {
    double operation = 0;
    double floor = 0;
    double operationCpu = 0;
    double floorCpu = 0;
    // The quickest iteration of each: on a busy machine the least disturbed one.
    double bestOperation = std::numeric_limits<double>::max();
    double bestFloor = std::numeric_limits<double>::max();
    double peakGrowth = 0;
    double retained = 0;
    int runs = 0;

    // Times one pass of the floor, in wall and in process CPU time.
    template <typename Work>
    void timeFloor(Work &&work)
    {
        const double cpuStart = processCpuSeconds();
        const Clock::time_point start = Clock::now();
        work();
        const double seconds = secondsSince(start);
        floor += seconds;
        bestFloor = std::min(bestFloor, seconds);
        floorCpu += processCpuSeconds() - cpuStart;
    }

    // Times one run of the operation measured and gives its wall time, the iteration's time.
    template <typename Work>
    double timeOperation(Work &&work)
    {
        const double cpuStart = processCpuSeconds();
        const Clock::time_point start = Clock::now();
        work();
        const double seconds = secondsSince(start);
        operationCpu += processCpuSeconds() - cpuStart;
        operation += seconds;
        bestOperation = std::min(bestOperation, seconds);
        ++runs;
        return seconds;
    }

    void report(benchmark::State &state, qint64 fileBytes) const
    {
        state.counters["floor_ms"] = floor / runs * 1000.0;
        state.counters["x_floor"] = operation / floor;
        state.counters["cpu_ms"] = operationCpu / runs * 1000.0;
        state.counters["floor_cpu_ms"] = floorCpu / runs * 1000.0;
        state.counters["best_ms"] = bestOperation * 1000.0;
        state.counters["best_floor_ms"] = bestFloor * 1000.0;
        state.counters["peak_rss_growth_MB"] = peakGrowth;
        state.counters["file_MB"] = static_cast<double>(fileBytes) / (1024.0 * 1024.0);
        if (retained > 0)
            state.counters["library_MB"] = retained;
        state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * fileBytes);
    }
};

void saveNow(benchmark::State &state)
{
    BenchStore bench;
    const VaviLibrary &items = library(static_cast<int>(state.range(0)));
    if (!bench.store.saveNow(items))
        state.SkipWithError("save failed");
    const qint64 fileBytes = QFile(bench.store.historyURL()).size();
    // The floor's bytes are written before the first iteration, so their pages are warm.
    QByteArray warm(fileBytes, '\x5c');
    const QString floorPath = bench.scratch.path() + QStringLiteral("/floor.sealed");
    Figures figures;
    for (auto _ : state) {
        figures.timeFloor([&] {
            if (!kit::writePrivateFileAtomically(floorPath, warm))
                state.SkipWithError("floor write failed");
        });

        const PeakGrowth growth;
        const double seconds = figures.timeOperation([&] {
            if (!bench.store.saveNow(items))
                state.SkipWithError("save failed");
        });
        figures.peakGrowth = std::max(figures.peakGrowth, growth.megabytes());
        state.SetIterationTime(seconds);
    }
    figures.report(state, fileBytes);
}

void load(benchmark::State &state)
{
    BenchStore bench;
    const VaviLibrary &items = library(static_cast<int>(state.range(0)));
    if (!bench.store.saveNow(items))
        state.SkipWithError("save failed");
    const qint64 fileBytes = QFile(bench.store.historyURL()).size();
    const VaviKey key = *VaviKey::fromBytes(benchKey);
    Figures figures;
    for (auto _ : state) {
        figures.timeFloor([&] {
            auto bytes = kit::readPrivateFile(bench.store.historyURL());
            if (!bytes || !VaviSealedBox::openInPlace(*bytes, u"history", key))
                state.SkipWithError("floor read failed");
        });

        const PeakGrowth growth;
        std::expected<VaviLibrary, VaviStoreError> loaded;
        // As the application opens it: on a thread of the store's own.
        const double seconds = figures.timeOperation([&] {
            std::jthread([&] { loaded = bench.store.load(); }).join();
        });
        // What the open holds once it has handed back what it let go, as the application's does.
        kit::handBackFreedMemory();
        if (!loaded)
            state.SkipWithError("load failed");
        figures.peakGrowth = std::max(figures.peakGrowth, growth.megabytes());
        figures.retained = std::max(figures.retained, growth.retainedMegabytes());
        state.SetIterationTime(seconds);
        benchmark::DoNotOptimize(loaded);
        // The application loads its history once, into memory the process has never touched:
        // every page the library fills is faulted in and zeroed first. Freed pages handed back
        // to the system make the next load meet the same, where the allocator would otherwise
        // hand it the pages this one warmed.
        loaded = std::unexpected(VaviStoreError{});
        kit::handBackFreedMemory();
    }
    figures.report(state, fileBytes);
}

} // namespace

BENCHMARK(saveNow)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2);
BENCHMARK(load)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2);
