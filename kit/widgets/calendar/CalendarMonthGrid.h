#pragma once

#include "kit/foundation/Date.h"
#include "kit/foundation/LocalCalendar.h"
#include "kit/widgets/calendar/AgendaColor.h"
#include "kit/widgets/calendar/AgendaEvent.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace kit {

// One month laid out for a month view: seven columns from the calendar's first weekday, rows of
// seven cells with empty cells before the first and after the last day, and for each day its
// start, Gregorian day key, number in the month and weekend flag. Pure values over the calendar
// passed in; days step by the calendar, so a day of 23 or 25 hours stays one day.
struct CalendarMonthGrid {
    struct Day {
        Date date;
        // The Gregorian day stamp in the calendar's zone, whatever its calendar system, so it
        // matches the day keys kept elsewhere.
        QString key;
        // The day of the month in the grid's own calendar.
        int number = 0;
        bool isWeekend = false;

        friend bool operator==(const Day &, const Day &) = default;
    };

    struct Interval {
        Date start;
        Date end;
        friend bool operator==(const Interval &, const Interval &) = default;
    };

    // The first instant of the month.
    Date month;
    // The weekday of each column, 1 for Sunday to 7 for Saturday.
    QList<int> weekdays;
    // Rows of seven cells; none is an empty cell.
    QList<QList<std::optional<Day>>> weeks;

    // The grid of the month holding `date`.
    static CalendarMonthGrid make(Date date, const LocalCalendar &calendar);
    CalendarMonthGrid shifted(qint64 months, const LocalCalendar &calendar) const;
    // `count` grids from the month of `date` on, each counted from the first.
    static QList<CalendarMonthGrid> months(Date date, qint64 count, const LocalCalendar &calendar);
    // The column headings: the very short weekday names in column order.
    QStringList weekdaySymbols(const LocalCalendar &calendar) const;

    QList<Day> days() const;
    bool contains(QStringView key) const;
    QSet<QString> eventDayKeys(const QList<AgendaEvent> &events, const LocalCalendar &calendar) const;
    static QSet<QString> eventDayKeys(const QList<Day> &days, const QList<AgendaEvent> &events, const LocalCalendar &calendar);
    // The seven days of the week holding `date`.
    static QList<Day> week(Date date, const LocalCalendar &calendar);
    // For each day with events, the colours of at most `limit` of its calendars, one per
    // calendar ("title|r,g,b"), in agenda order.
    static QMap<QString, QList<std::optional<AgendaColor>>> eventColors(const QList<Day> &days, const QList<AgendaEvent> &events,
                                                                       qint64 limit, const LocalCalendar &calendar);
    // What a month view reads: from the start of the week holding the 1st to `months` months
    // (at least one) after the 1st.
    static Interval interval(Date date, qint64 months, const LocalCalendar &calendar);

    friend bool operator==(const CalendarMonthGrid &, const CalendarMonthGrid &) = default;
};

} // namespace kit
