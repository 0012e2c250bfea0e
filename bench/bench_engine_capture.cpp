#include "bench/EngineBench.h"
#include "bench/LibraryFixture.h"
#include "core/capture/engine/CaptureLoop.h"
#include "core/records/store/MemoryKeyStore.h"
#include "kit/system/PellmarActivity.h"
#include "platform/fake/FakeActivitySource.h"
#include "platform/fake/FakePinsSource.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <ctime>
#include <thread>

using namespace vavi;

// One text copy taken end to end at 10,000 copies in the history: the tick reads the
// pasteboard, detection, the capture rules, the merge, pruning (the copy past the limit goes),
// publishing with the search entries, and the save request. The save itself runs later on the
// store's thread and is not part of the figure. Also `publish` on its own, and the poll's tick
// while nothing is copied, at 0 and 10,000 copies: what the application costs when idle.

namespace {

const QByteArray benchKey(32, '\x3c');
enum class WithPins { no, yes };

struct Opened {
    QTemporaryDir scratch;
    std::shared_ptr<platform::FakePasteboard> pasteboard = std::make_shared<platform::FakePasteboard>();
    std::shared_ptr<platform::FakeClock> clock = std::make_shared<platform::FakeClock>();
    std::shared_ptr<platform::FakePinsSource> pins = std::make_shared<platform::FakePinsSource>();
    std::unique_ptr<VaviEngine> engine;

    explicit Opened(int count, WithPins withPins = WithPins::no)
    {
        auto store = std::make_shared<VaviStore>(scratch.path() + QStringLiteral("/Pellmar Clipboard"),
                                                 std::make_shared<MemoryKeyStore>(benchKey));
        // Written on a thread of its own, so its allocator arena is not the UI thread's: the UI
        // thread then meets the history in memory it has not touched, as at a launch.
        bool written = false;
        std::thread([&] { written = store->saveNow(makeBenchLibrary(count)).has_value(); }).join();
        if (!written)
            return;
        engine = enginebench::makeEngine(store, pasteboard, clock,
                                         withPins == WithPins::yes ? pins : nullptr);
        // Saves are asked for but not run, so the figure is the UI thread's share alone.
        engine->setScheduleSave([](std::function<void()>) {});
        engine->openHistory();
        enginebench::spinUntil([&] { return engine->isHistoryOpen() && engine->history().size() == count; });
    }
};

// The first copies after the history opens, the figure the UI thread feels as a stall: a list
// of ten thousand copies that nothing has copied yet. Each iteration opens the history anew and
// times its first eight captures one by one; reported are the slowest of them over all
// iterations and the first capture's slowest. It runs first, before other benchmarks have warmed the
// UI thread's heap; the first iteration is the one that counts.
void firstCapturesAfterOpen(benchmark::State &state)
{
    constexpr int captures = 8;
    double slowest = 0;
    double slowestFirst = 0;
    double total = 0;
    qint64 n = 0;
    for (auto _ : state) {
        Opened bench(static_cast<int>(state.range(0)));
        if (!bench.engine || bench.engine->history().size() != state.range(0)) {
            state.SkipWithError("the history did not open");
            return;
        }
        double iteration = 0;
        for (int i = 0; i < captures; ++i) {
            enginebench::copyText(*bench.pasteboard, QStringLiteral("a fresh copy, number %1").arg(++n));
            QElapsedTimer timer;
            timer.start();
            bench.engine->capture().checkPasteboard();
            const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
            iteration += seconds;
            slowest = std::max(slowest, seconds);
            if (i == 0)
                slowestFirst = std::max(slowestFirst, seconds);
        }
        state.SetIterationTime(iteration / captures);
        total += iteration;
        if (bench.engine->history().first().text != QStringLiteral("a fresh copy, number %1").arg(n))
            state.SkipWithError("the copy was not kept");
    }
    state.counters["slowest_ms"] = slowest * 1e3;
    state.counters["first_ms"] = slowestFirst * 1e3;
    state.counters["mean_ms"] = total * 1e3 / static_cast<double>(state.iterations() * captures);
}
BENCHMARK(firstCapturesAfterOpen)->Arg(10000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMicrosecond);

void captureText(benchmark::State &state)
{
    Opened bench(static_cast<int>(state.range(0)));
    if (!bench.engine || bench.engine->history().size() != state.range(0)) {
        state.SkipWithError("the history did not open");
        return;
    }
    qint64 n = 0;
    for (auto _ : state) {
        enginebench::copyText(*bench.pasteboard, QStringLiteral("a fresh copy, number %1").arg(++n));
        bench.engine->capture().checkPasteboard();
    }
    if (bench.engine->history().first().text != QStringLiteral("a fresh copy, number %1").arg(n))
        state.SkipWithError("the copy was not kept");
}
BENCHMARK(captureText)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A full publish: the pins change every time, so the history is rebuilt and every copy's
// search entry is checked against its signature.
void publishAfterPinsChange(benchmark::State &state)
{
    Opened bench(static_cast<int>(state.range(0)), WithPins::yes);
    const VaviItem pinned = bench.engine->history().at(5);
    const QList<kit::PinRecord> one{kit::PinRecord::makeText(pinned.plainText(), pinned.id,
                                                             std::nullopt, std::nullopt, kit::Date{})};
    bool on = false;
    for (auto _ : state) {
        on = !on;
        bench.pins->setRecords(on ? one : QList<kit::PinRecord>());
        bench.engine->publish();
    }
}
BENCHMARK(publishAfterPinsChange)->Arg(10000)->Unit(benchmark::kMicrosecond);

void publishUnchanged(benchmark::State &state)
{
    Opened bench(static_cast<int>(state.range(0)));
    for (auto _ : state)
        bench.engine->publish();
}
BENCHMARK(publishUnchanged)->Arg(10000)->Unit(benchmark::kMicrosecond);

double threadCpuMicroseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

// The poll's tick with nothing copied, as the application runs it: a repeating timer of the
// activity object on the real timer scheduler, whose handler asks the engine to check the
// pasteboard. The figure is the UI thread's CPU per tick, the event loop's wake-up included;
// it must not grow with the history. The interval is shorter than the application's 0.5 s so
// that the benchmark takes a second, which changes nothing of a tick's work.
void idleTick(benchmark::State &state)
{
    constexpr int ticksPerIteration = 20;
    constexpr double interval = 0.05;
    Opened bench(static_cast<int>(state.range(0)));
    if (!bench.engine || bench.engine->history().size() != state.range(0)) {
        state.SkipWithError("the history did not open");
        return;
    }
    platform::FakeActivitySource source;
    kit::PellmarActivity activity({&source}, enginebench::timerScheduler());
    int ticks = 0;
    const kit::ScheduledWork poll = activity.every(interval, interval / 2, [&] {
        ++ticks;
        bench.engine->capture().checkPasteboard();
    });
    const qint64 countBefore = bench.engine->capture().lastCount();
    double spent = 0;
    qint64 wakes = 0;
    for (auto _ : state) {
        const int until = ticks + ticksPerIteration;
        const double start = threadCpuMicroseconds();
        // Sleeping between ticks as the application does, so that only the ticks cost.
        while (ticks < until) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            ++wakes;
        }
        spent += threadCpuMicroseconds() - start;
    }
    if (bench.engine->capture().lastCount() != countBefore || bench.engine->history().size() != state.range(0))
        state.SkipWithError("a tick took something while nothing was copied");
    const auto allTicks = static_cast<double>(state.iterations() * ticksPerIteration);
    state.counters["ui_cpu_us_per_tick"] = spent / allTicks;
    // How often the UI thread woke per tick: one is the least a timer can cost, and what a tick
    // costs beyond its work is the price of that wake-up, which the machine sets.
    state.counters["wakes_per_tick"] = static_cast<double>(wakes) / allTicks;
}
BENCHMARK(idleTick)->Arg(0)->Arg(10000)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return enginebench::runBenchmarks(argc, argv);
}
