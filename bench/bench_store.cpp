#include "bench/LibraryFixture.h"
#include "core/records/MemoryKeyStore.h"
#include "core/records/VaviSealedBox.h"
#include "core/records/VaviStore.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

using namespace vavi;

// Saving and loading the whole history through the sealed store, and the sealing alone, so the
// share of the cipher against the JSON codec and the disk can be read off.

namespace {

const QByteArray benchKey(32, '\x3c');

struct BenchStore {
    QTemporaryDir scratch;
    VaviStore store{scratch.path() + QStringLiteral("/Pellmar Clipboard"), std::make_shared<MemoryKeyStore>(benchKey)};
};

const VaviLibrary &library(int count)
{
    static const VaviLibrary built = makeBenchLibrary(count);
    return built;
}

void setBytes(benchmark::State &state, qsizetype bytes)
{
    state.counters["json_bytes"] = static_cast<double>(bytes);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes);
}

void saveNow(benchmark::State &state)
{
    BenchStore bench;
    const VaviLibrary &items = library(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        if (!bench.store.saveNow(items))
            state.SkipWithError("save failed");
    }
    setBytes(state, items.encode().value().size());
}

void load(benchmark::State &state)
{
    BenchStore bench;
    const VaviLibrary &items = library(static_cast<int>(state.range(0)));
    if (!bench.store.saveNow(items))
        state.SkipWithError("save failed");
    for (auto _ : state) {
        auto loaded = bench.store.load();
        if (!loaded)
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(loaded);
    }
    setBytes(state, items.encode().value().size());
}

void sealOnly(benchmark::State &state)
{
    const QByteArray json = library(static_cast<int>(state.range(0))).encode().value();
    const VaviKey key = *VaviKey::fromBytes(benchKey);
    for (auto _ : state) {
        auto sealed = VaviSealedBox::seal(json, u"history", key);
        benchmark::DoNotOptimize(sealed);
    }
    setBytes(state, json.size());
}

void openOnly(benchmark::State &state)
{
    const QByteArray json = library(static_cast<int>(state.range(0))).encode().value();
    const VaviKey key = *VaviKey::fromBytes(benchKey);
    const QByteArray sealed = *VaviSealedBox::seal(json, u"history", key);
    for (auto _ : state) {
        auto opened = VaviSealedBox::open(sealed, u"history", key);
        benchmark::DoNotOptimize(opened);
    }
    setBytes(state, json.size());
}

} // namespace

BENCHMARK(saveNow)->Arg(10000)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(load)->Arg(10000)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(sealOnly)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(openOnly)->Arg(10000)->Unit(benchmark::kMillisecond);
