#pragma once

#include "kit/foundation/Date.h"

#include <QLocale>
#include <QTimeZone>

#include <optional>

namespace vavi {

// The user's calendar as the day-based texts and searches need it: a time zone that decides
// where days start and a first day of the week taken from the user's region. It is passed in,
// never read from the process, so tests can pin it and results never depend on the machine.
struct Calendar {
    QTimeZone timeZone = QTimeZone::utc();
    Qt::DayOfWeek firstDayOfWeek = Qt::Monday;

    // The calendar of a region in a time zone: the week starts where the locale says it does.
    static Calendar forLocale(const QLocale &locale, const QTimeZone &timeZone);

    // The first instant of the day containing `date`. On a day whose midnight a clock change
    // skips, that is the first instant that exists. Nothing for a date outside what the
    // calendar can represent.
    std::optional<kit::Date> startOfDay(kit::Date date) const;
    // The first instant of the week containing `date`, the week beginning on `firstDayOfWeek`.
    std::optional<kit::Date> startOfWeek(kit::Date date) const;
    // The first instant of the month containing `date`.
    std::optional<kit::Date> startOfMonth(kit::Date date) const;
    // The same wall-clock time `days` days later (earlier when negative): across a clock
    // change this is not a multiple of 86,400 seconds.
    std::optional<kit::Date> addingDays(kit::Date date, int days) const;

    friend bool operator==(const Calendar &, const Calendar &) = default;
};

} // namespace vavi
