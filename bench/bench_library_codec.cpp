#include "bench/LibraryFixture.h"

#include <benchmark/benchmark.h>

using namespace vavi;

// Encoding and decoding the whole history document, as every save and every start does.

static void encodeLibrary(benchmark::State &state)
{
    const VaviLibrary library = makeBenchLibrary(static_cast<int>(state.range(0)));
    qsizetype bytes = 0;
    for (auto _ : state) {
        const QByteArray json = library.encode().value();
        bytes = json.size();
        benchmark::DoNotOptimize(json.constData());
    }
    state.counters["json_bytes"] = static_cast<double>(bytes);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes);
}

static void decodeLibrary(benchmark::State &state)
{
    // With the reader's padding behind it, as the store's load hands it over: no copy first.
    QByteArray json = makeBenchLibrary(static_cast<int>(state.range(0))).encode().value();
    const qsizetype size = json.size();
    json.append(QByteArray(VaviLibrary::decodePadding, ' '));
    for (auto _ : state) {
        auto library = VaviLibrary::decodePadded(QByteArrayView(json).first(size));
        if (!library)
            state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(library);
    }
    state.counters["json_bytes"] = static_cast<double>(size);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * size);
}

static void encodeAndDecodeLibrary(benchmark::State &state)
{
    const VaviLibrary library = makeBenchLibrary(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto decoded = VaviLibrary::decode(library.encode().value());
        benchmark::DoNotOptimize(decoded);
    }
}

BENCHMARK(encodeLibrary)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(decodeLibrary)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(encodeAndDecodeLibrary)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
