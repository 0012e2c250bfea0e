#include "platform/calendar/IcsSteppingStart.h"

#include <QCalendar>

#include <numeric>
#include <optional>

namespace platform {

namespace {

// libical steps through days as ICU counts them: by the Julian calendar up to 4 October 1582
// and by the Gregorian from the 15th on, the day after.
constexpr qint64 gregorianFrom = 2299161; // 15 October 1582 as a Julian day number

std::optional<qint64> dayNumber(icaltimetype time)
{
    const QDate gregorian(time.year, time.month, time.day);
    if (gregorian.isValid() && gregorian.toJulianDay() >= gregorianFrom)
        return gregorian.toJulianDay();
    const QDate old(time.year, time.month, time.day, QCalendar(QCalendar::System::Julian));
    return old.isValid() ? std::optional(old.toJulianDay()) : std::nullopt;
}

} // namespace

icaltimetype icsSteppingStart(const icalrecurrencetype &rule, icaltimetype first, QDate earliest)
{
    const std::optional<qint64> start = dayNumber(first);
    if (rule.count > 0 || rule.interval < 1 || (rule.rscale && qstricmp(rule.rscale, "GREGORIAN") != 0) || !start
        || !earliest.isValid() || earliest.year() < 1583 || *start >= earliest.toJulianDay())
        return first;
    const qint64 interval = rule.interval;
    qint64 periodSeconds = 0;
    switch (rule.freq) {
    case ICAL_SECONDLY_RECURRENCE:
        periodSeconds = interval;
        break;
    case ICAL_MINUTELY_RECURRENCE:
        periodSeconds = interval * 60;
        break;
    case ICAL_HOURLY_RECURRENCE:
        periodSeconds = interval * 3600;
        break;
    case ICAL_DAILY_RECURRENCE:
        periodSeconds = interval * 86400;
        break;
    case ICAL_WEEKLY_RECURRENCE:
        periodSeconds = interval * 7 * 86400;
        break;
    case ICAL_MONTHLY_RECURRENCE:
    case ICAL_YEARLY_RECURRENCE: {
        // Whole months keep the day of the month and whole years the month too; a move is
        // taken only to a month that has DTSTART's day (the 31st, the 29th of February).
        const qint64 months = rule.freq == ICAL_MONTHLY_RECURRENCE ? interval : 12 * interval;
        const qint64 apart = (qint64(earliest.year()) - first.year) * 12 + earliest.month() - first.month;
        for (qint64 periods = (apart - 1) / months; periods > 0; --periods) {
            const qint64 month = first.month - 1 + periods * months;
            const qint64 year = first.year + month / 12;
            if (year < 1583)
                break;
            if (QDate(int(year), int(month % 12) + 1, first.day).isValid()) {
                first.year = int(year);
                first.month = int(month % 12) + 1;
                return first;
            }
        }
        return first;
    }
    default:
        return first;
    }
    // Whole days keep the time of day; the move is a whole number of periods as well.
    const qint64 days = std::lcm(periodSeconds, qint64(86400)) / 86400;
    const qint64 moved = (earliest.toJulianDay() - *start - 1) / days * days;
    if (moved <= 0)
        return first;
    const qint64 day = *start + moved;
    const QCalendar::YearMonthDay date = day >= gregorianFrom ? QCalendar().partsFromDate(QDate::fromJulianDay(day))
                                                              : QCalendar(QCalendar::System::Julian).partsFromDate(QDate::fromJulianDay(day));
    first.year = date.year;
    first.month = date.month;
    first.day = date.day;
    return first;
}

} // namespace platform
