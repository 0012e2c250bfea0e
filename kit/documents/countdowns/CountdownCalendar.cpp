/*
 * Turns dates into calendar days of a zone, does the counting on those days, and turns results
 * back into the start of a day. Because both conversions can fail, each date function has a
 * fallback: 0 days, or the date it was given. The caller cannot tell such a fallback from a real
 * answer.
 */
#include "kit/documents/countdowns/CountdownCalendar.h"

#include "kit/documents/common/DayStamp.h"

#include <limits>

using namespace Qt::StringLiterals;

namespace kit {

namespace {

// The year after `year` in Qt's count, which has no year 0.
int followingYear(int year)
{
    return year == -1 ? 1 : year + 1;
}

} // namespace

// Time of day plays no part: from 23:59 to 00:01 the next day is 1, and from 00:01 to 23:59 of one
// day is 0.
qint64 CountdownCalendar::days(Date from, Date to, const QTimeZone &zone)
{
    const std::optional<QDate> first = DayStamp::day(from, zone);
    const std::optional<QDate> second = DayStamp::day(to, zone);
    if (!first || !second)
        return 0;
    return first->daysTo(*second);
}

Date CountdownCalendar::nextOccurrence(Date date, Date now, const QTimeZone &zone)
{
    const std::optional<QDate> anniversary = DayStamp::day(date, zone);
    const std::optional<QDate> today = DayStamp::day(now, zone);
    if (!anniversary || !today)
        return date;
    // Two years are enough, as a month and day already past this year lies ahead in the next. For
    // 29 February 2024 seen from 1 March 2025, the first round gives 28 February 2025, which is
    // past, and the second gives 28 February 2026.
    for (const int year : {today->year(), followingYear(today->year())}) {
        int dayOfMonth = anniversary->day();
        // The day is lowered before the candidate is built, because QDate has no 29 February in a
        // common year and the candidate would be invalid.
        if (anniversary->month() == 2 && dayOfMonth == 29) {
            const QDate february(year, 2, 1);
            if (february.isValid() && february.daysInMonth() == 28)
                dayOfMonth = 28;
        }
        const QDate candidate(year, anniversary->month(), dayOfMonth);
        if (!candidate.isValid() || candidate < *today)
            continue;
        // When the calendar cannot give the start of this day, the loop goes on to the following
        // year.
        if (const std::optional<Date> start = DayStamp::startOfDay(candidate, zone))
            return *start;
    }
    return date;
}

Date CountdownCalendar::nextNewYear(Date now, const QTimeZone &zone)
{
    const std::optional<QDate> today = DayStamp::day(now, zone);
    if (!today)
        return now;
    const QDate newYear = today->month() == 1 && today->day() == 1 ? *today : QDate(followingYear(today->year()), 1, 1);
    return DayStamp::startOfDay(newYear, zone).value_or(now);
}

QString CountdownCalendar::label(qint64 days, const QLocale &locale)
{
    switch (days) {
    case 0:
        return u"Today"_s;
    case 1:
        return u"Tomorrow"_s;
    case -1:
        return u"Yesterday"_s;
    default:
        if (days > 0)
            return locale.toString(days) + u" days to go"_s;
        // The one count whose negation does not fit reads as the largest that does.
        return locale.toString(days == std::numeric_limits<qint64>::min() ? std::numeric_limits<qint64>::max() : -days)
            + u" days ago"_s;
    }
}

} // namespace kit
