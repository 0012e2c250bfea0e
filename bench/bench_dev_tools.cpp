// The developer tools' costs: running a trivial tool, reading a large listing of the engine's
// tool, and framing a 16 MiB chunked answer of its socket.
#include "kit/widgets/dev/ContainerListing.h"
#include "kit/process/DevTool.h"
#include "kit/widgets/dev/HttpAnswer.h"

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

// /bin/true does no work and prints nothing, so the time measured is almost wholly what launching
// a tool through DevTool::run costs.
void runTrivialTool(benchmark::State &state)
{
    for (auto _ : state) {
        std::optional<kit::DevTool::Run> run = kit::DevTool::run(u"/bin/true"_s, {}, std::nullopt, std::nullopt, 10);
        benchmark::DoNotOptimize(run);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(runTrivialTool)->Unit(benchmark::kMicrosecond);

void readListing(benchmark::State &state)
{
    QString listing;
    for (int i = 0; i < 5000; ++i) {
        // One JSON object per line. For i = 5 the ID is "1000000510000005", the name "web-5" and
        // the published port 10005, so no two rows share an ID, name or port.
        listing += uR"({"ID":"%1","Names":"web-%2","Image":"team/api:1.%2","State":"running","Status":"Up 3 hours",)"
                   uR"("Ports":"0.0.0.0:%3->80/tcp, [::]:%3->80/tcp","Labels":"com.docker.compose.project=p%2"})"_s
                       .arg(QString::number(0x10000000 + i, 16).repeated(2))
                       .arg(i)
                       .arg(10000 + i) +
                   u'\n';
    }
    for (auto _ : state) {
        QList<kit::EngineContainer> containers = kit::ContainerListing::containers(listing);
        benchmark::DoNotOptimize(containers);
    }
    // The factor must match the row count of the loop above, or the rate per container is wrong.
    state.SetItemsProcessed(state.iterations() * 5000);
}
BENCHMARK(readListing)->Unit(benchmark::kMillisecond);

void frameChunkedAnswer(benchmark::State &state)
{
    QByteArray answer = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"_ba;
    const QByteArray chunk(8192, 'x');
    // Each pass adds 8,200 bytes: "2000" is 8192 in hex and must follow the chunk's size, plus two
    // CRLFs. Stopping 16,384 bytes early keeps the last chunk and the terminator below 16 MiB:
    // 2,044 chunks, 16,760,852 bytes in all.
    while (answer.size() < (qsizetype{16} << 20) - 16384)
        answer += "2000\r\n" + chunk + "\r\n";
    answer += "0\r\n\r\n";
    for (auto _ : state) {
        std::optional<kit::HttpAnswer::Response> response = kit::HttpAnswer::response(answer);
        benchmark::DoNotOptimize(response);
    }
    state.SetBytesProcessed(state.iterations() * answer.size());
}
BENCHMARK(frameChunkedAnswer)->Unit(benchmark::kMillisecond);

} // namespace
