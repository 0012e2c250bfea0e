#include "kit/widgets/aiusage/counters/AIUsageCopilotCounter.h"
#include "kit/widgets/aiusage/counters/AIUsageGeminiCounter.h"
#include "kit/widgets/aiusage/counters/AIUsageOpenCodeCounter.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <sys/time.h>

// The token counters of the tools that keep SQLite stores and chat files: OpenCode's full query
// against its recent one, Copilot's count of a few new rows in a large store, and Gemini's first
// walk of a folder of chats.

namespace {

// 2030-01-07 12:00 UTC.
const kit::Date now = kit::Date::fromUnixSeconds(1894017600);
constexpr qint64 nowMs = 1894017600000;

QString scratchFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + QStringLiteral("/usage-bench-XXXXXX");
}

// A database written by the benchmark as the tool would, closed when the object goes.
struct Store {
    sqlite3 *handle = nullptr;
    explicit Store(const QString &path) { sqlite3_open(path.toUtf8().constData(), &handle); }
    ~Store() { sqlite3_close(handle); }
    void exec(const QByteArray &sql) { sqlite3_exec(handle, sql.constData(), nullptr, nullptr, nullptr); }
};

void openCode(benchmark::State &state)
{
    const bool recent = state.range(0) != 0;
    QTemporaryDir scratch(scratchFolder());
    const QString path = scratch.path() + QStringLiteral("/opencode.db");
    {
        Store store(path);
        store.exec("PRAGMA journal_mode=WAL; CREATE TABLE session(id TEXT PRIMARY KEY, time_updated INTEGER);"
                   "CREATE TABLE message(id TEXT PRIMARY KEY, session_id TEXT, time_created INTEGER, data TEXT); BEGIN;");
        for (int session = 0; session < 2000; ++session)
            store.exec("INSERT INTO session VALUES ('s" + QByteArray::number(session) + "', "
                       + QByteArray::number(session == 0 ? nowMs : nowMs - 86400000) + ");");
        for (int message = 0; message < 200000; ++message)
            store.exec("INSERT INTO message VALUES ('m" + QByteArray::number(message) + "', 's" + QByteArray::number(message % 2000)
                       + "', " + QByteArray::number(nowMs - 3600000 - message) + R"(, '{"role":"assistant","tokens":{"input":)"
                       + QByteArray::number(message % 500) + R"(,"output":7,"cache":{"read":100}}}');)");
        store.exec("COMMIT;");
    }
    kit::AIUsageOpenCodeCounter counter(path);
    counter.count(std::nullopt, now);
    const std::optional<QSet<QString>> changed = recent ? std::optional(QSet<QString>{path}) : std::nullopt;
    for (auto _ : state)
        benchmark::DoNotOptimize(counter.count(changed, now));
}
BENCHMARK(openCode)->Arg(0)->Arg(1)->ArgName("recent")->Unit(benchmark::kMillisecond);

void copilot(benchmark::State &state)
{
    QTemporaryDir scratch(scratchFolder());
    const QString path = scratch.path() + QStringLiteral("/session-store.db");
    Store store(path);
    store.exec("PRAGMA journal_mode=WAL; CREATE TABLE assistant_usage_events(id INTEGER PRIMARY KEY, created_at TEXT,"
               " input_tokens INTEGER, output_tokens INTEGER); BEGIN;");
    for (int row = 0; row < 1000000; ++row)
        store.exec("INSERT INTO assistant_usage_events(created_at, input_tokens, output_tokens) VALUES ('2030-01-07 10:00:00', 10, 5);");
    store.exec("COMMIT;");
    kit::AIUsageCopilotCounter counter(path);
    counter.count(std::nullopt, now);
    for (auto _ : state) {
        state.PauseTiming();
        store.exec("BEGIN;");
        for (int row = 0; row < 100; ++row)
            store.exec("INSERT INTO assistant_usage_events(created_at, input_tokens, output_tokens) VALUES ('2030-01-07 11:00:00', 10, 5);");
        store.exec("COMMIT;");
        state.ResumeTiming();
        benchmark::DoNotOptimize(counter.count(QSet<QString>{path}, now));
    }
}
BENCHMARK(copilot)->Unit(benchmark::kMillisecond);

void geminiFirstWalk(benchmark::State &state)
{
    QTemporaryDir scratch(scratchFolder());
    const QString root = scratch.path() + QStringLiteral("/tmp");
    QByteArray chat;
    for (int message = 0; message < 40; ++message)
        chat += R"({"id":"m)" + QByteArray::number(message) + R"(","type":"gemini","timestamp":"2030-01-07T10:00:00Z","content":")"
            + QByteArray(2000, 'x') + R"(","tokens":{"input":10,"output":5,"total":15}})" + '\n';
    for (int file = 0; file < 2000; ++file) {
        const QString folder = root + QStringLiteral("/project-") + QString::number(file % 100) + QStringLiteral("/chats");
        QDir().mkpath(folder);
        const QString path = folder + QStringLiteral("/session-") + QString::number(file) + QStringLiteral(".jsonl");
        QFile out(path);
        if (out.open(QIODevice::WriteOnly))
            out.write(chat);
        out.close();
        const timeval times[2] = {{1894014000, 0}, {1894014000, 0}};
        ::utimes(path.toUtf8().constData(), times);
    }
    for (auto _ : state) {
        kit::AIUsageGeminiCounter counter(root);
        counter.setPaces(false);
        benchmark::DoNotOptimize(counter.count(std::nullopt, now));
    }
}
BENCHMARK(geminiFirstWalk)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
