#pragma once

#include "kit/foundation/Date.h"
#include "kit/foundation/EnumNames.h"
#include "kit/foundation/LocalCalendar.h"

#include <QList>
#include <QString>

#include <array>
#include <string_view>

namespace kit {

// How far the current year, month, week and day have run in a calendar: a share, the place of
// today in the period ("Day 346 of 365"), the time left, and the short texts built from them.
struct CalendarProgress {
    enum class Period { year, month, week, day };

    Period period = Period::year;
    // "2026", "December", "Week 50", "Today".
    QString name;
    // The share of the period passed, 0 to 1.
    double fraction = 0;
    // The day's place in the period; for the day, the hour's.
    qint64 ordinal = 1;
    // Days in the period; for the day, hours (23 or 25 when the clocks change).
    qint64 count = 1;
    // Seconds until the period ends, never negative.
    double remaining = 0;

    static CalendarProgress make(Period period, Date now, const LocalCalendar &calendar);
    // Year, month, week and day.
    static QList<CalendarProgress> all(Date now, const LocalCalendar &calendar);

    // Whole percent passed, truncated, at most 100.
    qint64 percent() const;
    // "December is 39% complete".
    QString summary() const;
    // "Day 12 of 31", "Hour 14 of 24".
    QString position() const;
    // "19 days left", "6 hours left", "2 minutes left", "1 minute left".
    QString remainingText() const;

    friend bool operator==(const CalendarProgress &, const CalendarProgress &) = default;
};

template <>
struct EnumNames<CalendarProgress::Period> {
    static constexpr std::array<std::string_view, 4> names{"year", "month", "week", "day"};
    static constexpr std::array<std::string_view, 4> titles{"Year", "Month", "Week", "Day"};
};

} // namespace kit
