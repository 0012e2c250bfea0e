#include "kit/widgets/aiusage/claude/AIUsageClaudeCounter.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>

#include <sys/time.h>

// Counting Claude's tokens from its transcripts: the first count over a large projects folder
// with pacing off, the count after one small append among many files, and the line parser's
// speed over lines shaped like Claude's.

namespace {

// 2030-01-07 12:00 UTC; the transcripts were last written an hour before.
const kit::Date now = kit::Date::fromUnixSeconds(1894017600);
constexpr double written = 1894014000;

QByteArray replyLine(qint64 index, qsizetype padding)
{
    return R"({"parentUuid":null,"type":"assistant","timestamp":"2030-01-07T10:)" + QByteArray::number(10 + index % 50)
        + R"(:09.250Z","requestId":"req_)" + QByteArray::number(index) + R"(","message":{"id":"msg_)"
        + QByteArray::number(index) + R"(","role":"assistant","content":[{"type":"text","text":")"
        + QByteArray(padding, 'x') + R"("}],"usage":{"input_tokens":12,"cache_read_input_tokens":3400,"output_tokens":)"
        + QByteArray::number(index % 997) + "}}}\n";
}

// A projects folder of `files` transcripts of about `bytesEach` bytes, in a scratch folder.
struct Projects {
    QTemporaryDir scratch{QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + QStringLiteral("/claude-bench-XXXXXX")};
    QString folder = scratch.path() + QStringLiteral("/projects");
    QStringList paths;

    Projects(int files, qsizetype bytesEach)
    {
        QByteArray text;
        for (qint64 index = 0; text.size() < bytesEach; ++index)
            text += replyLine(index, 2000);
        for (int file = 0; file < files; ++file) {
            const QString project = folder + QStringLiteral("/project-") + QString::number(file % 40);
            QDir().mkpath(project);
            const QString path = project + QStringLiteral("/session-") + QString::number(file) + QStringLiteral(".jsonl");
            QFile out(path);
            if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size())
                continue;
            out.close();
            const timeval times[2] = {{static_cast<time_t>(written), 0}, {static_cast<time_t>(written), 0}};
            ::utimes(path.toUtf8().constData(), times);
            paths.append(path);
        }
    }
};

void firstCount(benchmark::State &state)
{
    const Projects projects(2000, 250 * 1000);
    qint64 bytes = 0;
    for (auto _ : state) {
        kit::AIUsageClaudeCounter counter(projects.folder);
        counter.setPaces(false);
        benchmark::DoNotOptimize(counter.count(std::nullopt, now));
        bytes += counter.statistics().bytesRead;
    }
    state.SetBytesProcessed(bytes);
}
BENCHMARK(firstCount)->Unit(benchmark::kMillisecond)->Iterations(3);

void countAfterAppend(benchmark::State &state)
{
    const Projects projects(10000, 4000);
    kit::AIUsageClaudeCounter counter(projects.folder);
    counter.setPaces(false);
    counter.count(std::nullopt, now);
    const QString path = projects.paths.value(projects.paths.size() / 2);
    qint64 index = 1'000'000;
    for (auto _ : state) {
        state.PauseTiming();
        QFile out(path);
        if (out.open(QIODevice::Append))
            out.write(replyLine(index++, 700));
        out.close();
        state.ResumeTiming();
        const qint64 opened = counter.statistics().filesOpened;
        benchmark::DoNotOptimize(counter.count(QSet<QString>{path}, now));
        state.counters["files opened"] = static_cast<double>(counter.statistics().filesOpened - opened);
    }
}
BENCHMARK(countAfterAppend)->Unit(benchmark::kMicrosecond);

void parseLine(benchmark::State &state)
{
    QByteArray lines;
    for (qint64 index = 0; lines.size() < 64 * 1024 * 1024; ++index)
        lines += replyLine(index, 3000);
    for (auto _ : state) {
        qint64 tokens = 0;
        for (qsizetype start = 0; start < lines.size();) {
            const qsizetype end = lines.indexOf('\n', start);
            if (const auto reply = kit::AIUsageClaudeCounter::parseLine(lines.constData() + start, end - start))
                tokens += reply->tokens;
            start = end + 1;
        }
        benchmark::DoNotOptimize(tokens);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * lines.size());
}
BENCHMARK(parseLine)->Unit(benchmark::kMillisecond);

} // namespace
