#include "platform/calendar/IcsEventStore.h"

#include <benchmark/benchmark.h>

#include <QDateTime>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimeZone>

// What one read of the agenda and of the month view costs on the reader's queue: a large
// calendar file parsed and its events of 8 days and of 3 months picked out, and one weekly event
// ten years old stepped through to today.

namespace {

const kit::Date from = kit::Date::fromDateTime(QDateTime(QDate(2026, 6, 1), QTime(0, 0), QTimeZone::utc()));

// Scratch files live in the user's runtime folder, never in a shared temp folder.
QTemporaryDir &scratch()
{
    static QTemporaryDir dir(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) +
                             QStringLiteral("/bench-calendar-XXXXXX"));
    return dir;
}

QString written(const QString &name, const QByteArray &body)
{
    const QString path = scratch().filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(QFile::ReadOwner | QFile::WriteOwner))
        return {};
    file.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//bench//EN\r\n" + body + "END:VCALENDAR\r\n");
    return path;
}

// 10,000 events of 30 to 120 minutes spread over 2026, each with a short line of notes: some 2 MB.
const QString &largeCalendar()
{
    static const QString path = [] {
        QByteArray body;
        const QByteArray notes(24, 'n');
        for (int i = 0; i < 10000; ++i) {
            const QDateTime start = QDateTime(QDate(2026, 1, 1), QTime(8, 0), QTimeZone::utc())
                                        .addSecs(qint64(i) * 3153 % (365 * 86400) / 900 * 900);
            const QDateTime end = start.addSecs(1800 * (1 + i % 4));
            body += "BEGIN:VEVENT\r\nUID:event-" + QByteArray::number(i) + "@bench.example\r\nDTSTAMP:20260101T000000Z\r\n"
                    "DTSTART:" + start.toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")).toLatin1() + "\r\nDTEND:" +
                    end.toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")).toLatin1() + "\r\nSUMMARY:Meeting " +
                    QByteArray::number(i % 97) + "\r\nLOCATION:Room " + QByteArray::number(i % 13) +
                    "\r\nDESCRIPTION:" + notes + "\r\nEND:VEVENT\r\n";
        }
        return written(QStringLiteral("large.ics"), body);
    }();
    return path;
}

const QString &weeklyCalendar()
{
    static const QString path = written(QStringLiteral("weekly.ics"),
                                        "BEGIN:VEVENT\r\nUID:weekly@bench.example\r\nDTSTAMP:20160101T000000Z\r\n"
                                        "DTSTART:20160601T090000Z\r\nDTEND:20160601T093000Z\r\nSUMMARY:Stand-up\r\n"
                                        "RRULE:FREQ=WEEKLY\r\nEND:VEVENT\r\n");
    return path;
}

void readFor(benchmark::State &state, const QString &path, double seconds)
{
    // The store watches its files, which needs the application object the shared main makes.
    const platform::IcsEventStore store({path}, {});
    qsizetype found = 0;
    for (auto _ : state) {
        const QList<kit::CalendarEvent> events = store.events(from, from.adding(seconds));
        found = events.size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["events"] = double(found);
    state.counters["fileMB"] = double(QFile(path).size()) / 1e6;
}

void LargeFileEightDays(benchmark::State &state) { readFor(state, largeCalendar(), 8 * 86400.0); }
void LargeFileThreeMonths(benchmark::State &state) { readFor(state, largeCalendar(), 92 * 86400.0); }
void WeeklyForTenYearsEightDays(benchmark::State &state) { readFor(state, weeklyCalendar(), 8 * 86400.0); }
void WeeklyForTenYearsThreeMonths(benchmark::State &state) { readFor(state, weeklyCalendar(), 92 * 86400.0); }

} // namespace

BENCHMARK(LargeFileEightDays)->Unit(benchmark::kMillisecond);
BENCHMARK(LargeFileThreeMonths)->Unit(benchmark::kMillisecond);
BENCHMARK(WeeklyForTenYearsEightDays)->Unit(benchmark::kMicrosecond);
BENCHMARK(WeeklyForTenYearsThreeMonths)->Unit(benchmark::kMicrosecond);
