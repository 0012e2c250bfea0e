/*
 * Turns an instant into the local date and time of the calendar's zone, steps back to the first
 * date of the day, week or month, and turns the start of that date into an instant again. Adding
 * days skips the last step and shifts the local date and time itself. A failed conversion at
 * either end comes back as an empty optional.
 */
#include "core/analysis/search/Calendar.h"

#include <QDateTime>

#include <cmath>

namespace vavi {

namespace {

// QDateTime counts milliseconds in 64 bits; a date beyond that (or not a number at all) has
// no day, week or month.
constexpr double representableSeconds = 9.0e15;

std::optional<QDateTime> local(kit::Date date, const QTimeZone &zone)
{
    // Tested before the conversion: 9.0e15 seconds are 9.0e18 milliseconds, just below the 64-bit
    // limit of about 9.22e18.
    if (!std::isfinite(date.unixSeconds()) || std::abs(date.unixSeconds()) > representableSeconds)
        return std::nullopt;
    const QDateTime utc = date.toDateTime();
    if (!utc.isValid() || !zone.isValid())
        return std::nullopt;
    const QDateTime inZone = utc.toTimeZone(zone);
    if (!inZone.isValid())
        return std::nullopt;
    return inZone;
}

std::optional<kit::Date> firstInstant(QDate day, const QTimeZone &zone)
{
    // Asks the zone for the day's start instead of assuming 00:00, which a clock change may skip.
    const QDateTime start = day.startOfDay(zone);
    if (!start.isValid())
        return std::nullopt;
    return kit::Date::fromDateTime(start);
}

} // namespace

Calendar Calendar::forLocale(const QLocale &locale, const QTimeZone &timeZone)
{
    return Calendar{.timeZone = timeZone, .firstDayOfWeek = locale.firstDayOfWeek()};
}

std::optional<kit::Date> Calendar::startOfDay(kit::Date date) const
{
    const std::optional<QDateTime> now = local(date, timeZone);
    if (!now)
        return std::nullopt;
    return firstInstant(now->date(), timeZone);
}

std::optional<kit::Date> Calendar::startOfWeek(kit::Date date) const
{
    const std::optional<QDateTime> now = local(date, timeZone);
    if (!now)
        return std::nullopt;
    const QDate day = now->date();
    // Days run from Monday = 1 to Sunday = 7, and adding 7 keeps the remainder from going
    // negative. For a Wednesday in a week starting on Sunday, (3 - 7 + 7) % 7 goes back 3 days.
    const int back = (day.dayOfWeek() - static_cast<int>(firstDayOfWeek) + 7) % 7;
    return firstInstant(day.addDays(-back), timeZone);
}

std::optional<kit::Date> Calendar::startOfMonth(kit::Date date) const
{
    const std::optional<QDateTime> now = local(date, timeZone);
    if (!now)
        return std::nullopt;
    const QDate day = now->date();
    return firstInstant(QDate(day.year(), day.month(), 1), timeZone);
}

std::optional<kit::Date> Calendar::addingDays(kit::Date date, int days) const
{
    const std::optional<QDateTime> now = local(date, timeZone);
    if (!now)
        return std::nullopt;
    const QDateTime shifted = now->addDays(days);
    if (!shifted.isValid())
        return std::nullopt;
    return kit::Date::fromDateTime(shifted);
}

} // namespace vavi
