#include "bench/EngineBench.h"
#include "kit/system/PellmarActivity.h"
#include "kit/widgets/aiusage/engine/AIUsageEngine.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/ManualScheduler.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <ctime>

// The usage engine under an hour of tool activity: Claude writes a reply into each of 20
// transcripts every second while a view counts its tokens. Time moves by hand, one second a
// step; the files, their kernel events, the reads and the counts are real. Measured: the engine's
// time on the main thread (the watches' events, its timers and the results it merges) and how
// many snapshots it published, both per simulated hour.

namespace {

constexpr int transcripts = 20;
constexpr int secondsPerHour = 3600;

double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

QByteArray replyLine(kit::Date at, qint64 index)
{
    return R"({"type":"assistant","timestamp":")" + at.toDateTime().toString(Qt::ISODateWithMs).toUtf8()
        + R"(","requestId":"req_)" + QByteArray::number(index) + R"(","message":{"id":"msg_)" + QByteArray::number(index)
        + R"(","role":"assistant","usage":{"input_tokens":12,"cache_read_input_tokens":3400,"output_tokens":)"
        + QByteArray::number(index % 997) + "}}}\n";
}

void anHourOfReplies(benchmark::State &state)
{
    QTemporaryDir scratch(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)
                          + QStringLiteral("/usage-engine-bench-XXXXXX"));
    const kit::AIUsageHome home{.home = scratch.path(), .applicationSupport = scratch.path() + QStringLiteral("/data")};
    QStringList paths;
    for (int file = 0; file < transcripts; ++file) {
        const QString project = home.path(QStringLiteral(".claude/projects/project-") + QString::number(file));
        QDir().mkpath(project);
        paths.append(project + QStringLiteral("/session.jsonl"));
    }

    for (auto _ : state) {
        // The transcripts' files carry real modification times, so the hour starts now.
        platform::FakeClock clock(kit::Date::fromDateTime(QDateTime::currentDateTimeUtc()));
        platform::ManualScheduler scheduler(clock);
        kit::PellmarActivity activity({}, scheduler);
        kit::AIUsageEngine engine({.tools = {kit::AIUsageTool::claude}, .clientName = {}, .clientTitle = {}, .home = home,
                                   .makeCounter = {}},
                                  activity, clock, scheduler, kit::AIUsageCodexAsk{});
        int published = 0;
        QObject::connect(&engine, &kit::AIUsageEngine::snapshotChanged, [&published] { ++published; });
        double engineSeconds = 0;
        const auto step = [&](double seconds) {
            const double start = threadSeconds();
            QCoreApplication::processEvents();
            scheduler.advance(seconds);
            enginebench::spinUntil([&] { return !engine.isBusy(); });
            engineSeconds += threadSeconds() - start;
        };
        engine.demand(QStringLiteral("view.bench"),
                      kit::AIUsageDemand{.tokens = kit::AIUsageTokenPolicy::always, .asksCodex = false});
        step(0);
        step(0);
        qint64 index = 0;
        for (int second = 0; second < secondsPerHour; ++second) {
            for (const QString &path : std::as_const(paths)) {
                QFile out(path);
                if (out.open(QIODevice::Append))
                    out.write(replyLine(clock.now(), ++index));
            }
            step(1);
        }
        state.counters["mainThreadMsPerHour"] = engineSeconds * 1000;
        state.counters["publishedPerHour"] = published;
        state.counters["reads"] = engine.counts().limits;
        state.counters["counts"] = engine.counts().tokens;
    }
}
BENCHMARK(anHourOfReplies)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char **argv)
{
    return enginebench::runBenchmarks(argc, argv);
}
