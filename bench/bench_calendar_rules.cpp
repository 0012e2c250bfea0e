#include "kit/foundation/LocalCalendar.h"
#include "kit/widgets/calendar/AgendaCall.h"
#include "kit/widgets/calendar/AgendaRules.h"

#include <benchmark/benchmark.h>

#include <QDateTime>
#include <QTimeZone>

// An agenda's work when its store changes: grouping a busy calendar into eight days and finding
// the moments it must be drawn again, and looking for call links in long notes.

namespace {

const kit::LocalCalendar &berlin()
{
    static const kit::LocalCalendar calendar{QLocale(QStringLiteral("de_DE")), QTimeZone("Europe/Berlin")};
    return calendar;
}

const kit::Date weekStart = kit::Date::fromDateTime(QDateTime(QDate(2024, 3, 25), QTime(0, 0), QTimeZone("Europe/Berlin")));

// 2,000 events over eight days: every tenth all day, the rest of 15 to 120 minutes.
const QList<kit::AgendaEvent> &events()
{
    static const QList<kit::AgendaEvent> list = [] {
        QList<kit::AgendaEvent> made;
        for (int i = 0; i < 2000; ++i) {
            const kit::Date start = weekStart.adding((i * 7919 % (8 * 96)) * 900.0);
            kit::AgendaEvent event{.id = QStringLiteral("E%1@0.0").arg(i),
                                   .title = QStringLiteral("Event %1").arg(i % 37),
                                   .start = start,
                                   .end = start.adding(900.0 * (1 + i % 8)),
                                   .isAllDay = i % 10 == 0};
            made.append(event);
        }
        return made;
    }();
    return list;
}

void agendaDays(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(kit::AgendaRules::days(events(), weekStart.adding(3600), 8, berlin()));
}

void refreshDates(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(kit::AgendaRules::refreshDates(events(), weekStart, weekStart.adding(8 * 86400), 64,
                                                                {600, 300, 60}, berlin()));
}

// 10,000 notes of 4 KB: prose with an unrelated link, and a Teams link at the end of every tenth.
void callLinks(benchmark::State &state)
{
    static const QList<QString> notes = [] {
        QList<QString> made;
        const QString prose = QStringLiteral("Agenda: review the figures, see https://example.com/plan/q3 and bring notes. ");
        for (int i = 0; i < 10000; ++i) {
            QString note;
            while (note.size() < 4000)
                note += prose;
            if (i % 10 == 0)
                note += QStringLiteral(" https://teams.microsoft.com/l/meetup-join/19%3ameeting_%1").arg(i);
            made.append(note);
        }
        return made;
    }();
    for (auto _ : state) {
        int found = 0;
        for (const QString &note : notes)
            found += kit::AgendaCall::find({note}).has_value();
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * notes.size());
}

} // namespace

BENCHMARK(agendaDays)->Unit(benchmark::kMillisecond);
BENCHMARK(refreshDates)->Unit(benchmark::kMillisecond);
BENCHMARK(callLinks)->Unit(benchmark::kMillisecond);
