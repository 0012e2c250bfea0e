#include "bench/LibraryFixture.h"
#include "kit/json/JsonStream.h"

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

// As a save encodes: through one chunk buffer kept from document to document, so what is
// measured is the writer itself rather than first touches of fresh memory.
static void encodeLibraryInChunks(benchmark::State &state)
{
    const VaviLibrary library = makeBenchLibrary(static_cast<int>(state.range(0)));
    constexpr qsizetype chunkSize = 4 * 1024 * 1024;
    QByteArray buffer;
    qsizetype bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        kit::json::StreamWriter out(std::move(buffer), chunkSize, [&](QByteArray &chunk) {
            bytes += chunk.size();
            benchmark::DoNotOptimize(chunk.constData());
            return true;
        });
        library.encode(out);
        out.finish();
        buffer = out.take();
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
BENCHMARK(encodeLibraryInChunks)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(decodeLibrary)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(encodeAndDecodeLibrary)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
