/*
 * Times two screen-time calculations over synthetic data whose start times and lengths are
 * computed from a row index, so each run sees the same input. The weekly case writes its rows to a
 * temporary SQLite file, then times summaries read from that path; the hourly case builds its
 * records in memory and touches no database. Setup sits before each timing loop and is not
 * measured.
 */
#include "kit/widgets/screentime/MacScreenTimeHourly.h"
#include "kit/widgets/screentime/MacScreenTimeSummary.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTimeZone>

#include <benchmark/benchmark.h>

#include <sqlite3.h>

// A screen-time widget summarises a week from one read of up to 200,000 rows, and an hourly
// chart cuts a day's records into hours per application. The week's database is generated in
// the activity database's shape: 40 applications, uses of 30 s to 10 min through the week.

namespace {

// 2026-03-02 00:00 UTC, a Monday, in seconds since 2001.
constexpr double weekStart = 794102400.0;
constexpr int applications = 40;

// The modulo term puts starts out of order: row 6 begins at 17.4 - 360 = -342.6 s, before the week
// itself. At 2.9 s a row, 200,000 rows span about 6.7 days.
double useStart(int i)
{
    return weekStart + (i * 2.9) - 60.0 * (i % 7);
}

// Ranges from 30 to 599 s; row 20 gives 30 + 740 % 570 = 200 s. Uses far outlast the 2.9 s step,
// so they overlap heavily.
double useLength(int i)
{
    return 30.0 + (i * 37) % 570;
}

QString weekDatabase(const QTemporaryDir &folder, int rows)
{
    const QString path = folder.path() + u"/knowledgeC.db";
    sqlite3 *db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    // The trailing BEGIN holds all inserts in one transaction until the COMMIT below, sparing a
    // disk commit per row.
    sqlite3_exec(db,
                 "CREATE TABLE ZOBJECT (Z_PK INTEGER PRIMARY KEY, ZSTREAMNAME VARCHAR, ZVALUESTRING VARCHAR, "
                 "ZSTARTDATE TIMESTAMP, ZENDDATE TIMESTAMP, ZSOURCE INTEGER);"
                 "CREATE TABLE ZSOURCE (Z_PK INTEGER PRIMARY KEY, ZDEVICEID VARCHAR);"
                 "CREATE INDEX Z_START ON ZOBJECT (ZSTREAMNAME, ZSTARTDATE);"
                 "BEGIN",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt *insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO ZOBJECT (ZSTREAMNAME, ZVALUESTRING, ZSTARTDATE, ZENDDATE) "
                           "VALUES ('/app/usage', ?1, ?2, ?3)", -1, &insert, nullptr);
    for (int i = 0; i < rows; ++i) {
        const QByteArray app = "com.example.app" + QByteArray::number(i % applications);
        // SQLITE_TRANSIENT makes SQLite copy the bytes, since the binding outlives `app`.
        sqlite3_bind_text(insert, 1, app.constData(), static_cast<int>(app.size()), SQLITE_TRANSIENT);
        sqlite3_bind_double(insert, 2, useStart(i));
        sqlite3_bind_double(insert, 3, useStart(i) + useLength(i));
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    // An unfinalized statement would make sqlite3_close refuse to close.
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return path;
}

void BM_WeekOfSummariesFrom200000Rows(benchmark::State &state)
{
    // Deletes the database on destruction, so it must outlive the loop.
    const QTemporaryDir folder;
    const QString path = weekDatabase(folder, 200000);
    const QTimeZone zone("Europe/Berlin");
    QList<kit::Date> days;
    // Noon UTC is 13:00 in Berlin that week, well inside the intended local day.
    for (int d = 0; d < 7; ++d)
        days.append(kit::MacScreenTime::startOfDay(kit::Date{weekStart + 86400.0 * d + 43200.0}, zone));
    const kit::Date now{weekStart + 7 * 86400.0};
    const QSet<QString> excluded = kit::MacScreenTime::excludedBundleIDs(std::nullopt);
    for (auto _ : state)
        benchmark::DoNotOptimize(kit::MacScreenTime::summaries(path, days, now, zone, excluded));
}
BENCHMARK(BM_WeekOfSummariesFrom200000Rows)->Unit(benchmark::kMillisecond);

void BM_HourlyBreakdownOf10000Records(benchmark::State &state)
{
    QList<kit::MacScreenTimeRecord> records;
    for (int i = 0; i < 10000; ++i) {
        const double start = weekStart + (i * 8.6) - 60.0 * (i % 7);
        records.append({QStringLiteral("com.example.app") + QString::number(i % applications), start, start + useLength(i)});
    }
    const QTimeZone zone("Europe/Berlin");
    for (auto _ : state) {
        benchmark::DoNotOptimize(kit::MacScreenTime::hourlyBreakdown<QString>(
            records, kit::Date{weekStart}, kit::Date{weekStart + 86400.0}, zone, {},
            [](const QString &id) { return id; }));
    }
}
BENCHMARK(BM_HourlyBreakdownOf10000Records)->Unit(benchmark::kMillisecond);

} // namespace
