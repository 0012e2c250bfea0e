#pragma once

#include "kit/foundation/Date.h"

#include <QList>
#include <QString>

#include <optional>
#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class Calendar;
U_NAMESPACE_END

namespace kit {

// What a year-progress widget draws and writes: a dot for each day of the year with today's
// place among them, the year's months, and the current month as a week grid. Everything
// follows the caller's calendar: its kind, zone, locale and first weekday.
struct YearDots {
    struct Month {
        QString name;    // abbreviated ("Jan")
        QString initial; // narrow ("J")
        int firstDay = 1; // day of the year the month begins on
        int days = 0;

        friend bool operator==(const Month &, const Month &) = default;
    };

    QString year;       // the year as the locale writes it alone
    int days = 365;     // days in the year
    int today = 1;      // today's day of the year, from 1
    QList<Month> months;
    QString monthName;  // the current month's full name
    int monthDays = 30;
    int monthToday = 1;
    int leadingBlanks = 0; // empty cells before the month's first day, 0 to 6
    QList<QString> weekdays; // seven very short symbols from the calendar's first weekday

    // The dots of the moment's year; nothing for a moment that is not finite.
    static std::optional<YearDots> at(Date moment, const icu::Calendar &calendar);

    int daysPassed() const { return today - 1; }
    // Whole percent of the year passed, truncated.
    int percent() const { return days <= 0 ? 0 : (today - 1) * 100 / days; }
    QString dayOfYearText() const;
    QString daysLeftText() const;

    friend bool operator==(const YearDots &, const YearDots &) = default;
};

} // namespace kit
