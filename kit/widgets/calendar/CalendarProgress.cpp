/*
 * Measures how far an instant lies into its year, month, week or day and words the result. make
 * asks the calendar for the period's bounds and fills the fields; the text methods then read those
 * fields alone, without the calendar. Ordinal and count are in days, but in hours for the day
 * period, so position and remainingText branch on it.
 */
#include "kit/widgets/calendar/CalendarProgress.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace kit {

namespace {

using Unit = LocalCalendar::Unit;
using Field = LocalCalendar::Field;

Unit unitOf(CalendarProgress::Period period)
{
    switch (period) {
    case CalendarProgress::Period::year:
        return Unit::year;
    case CalendarProgress::Period::month:
        return Unit::month;
    case CalendarProgress::Period::week:
        return Unit::week;
    case CalendarProgress::Period::day:
        break;
    }
    return Unit::day;
}

// Whole units of a count of seconds, cut toward zero and kept within 64 bits.
qint64 whole(double value)
{
    // Written as a negation so that NaN gives 0 too. The cap below stays under 2^63, about
    // 9.22e18, because casting a double outside the range of qint64 is undefined.
    if (!(value > 0))
        return 0;
    return value >= 9.0e18 ? Q_INT64_C(9000000000000000000) : static_cast<qint64>(value);
}

QString left(qint64 amount, QStringView one, QStringView many)
{
    return amount == 1 ? one.toString() : QString::number(amount) + many;
}

} // namespace

CalendarProgress CalendarProgress::make(Period period, Date now, const LocalCalendar &calendar)
{
    CalendarProgress progress;
    progress.period = period;
    switch (period) {
    case Period::year:
        progress.name = calendar.format(now, u"y");
        break;
    case Period::month:
        progress.name = calendar.format(now, u"MMMM");
        break;
    case Period::week:
        progress.name = u"Week "_s + QString::number(calendar.field(Field::weekOfYear, now).value_or(0));
        break;
    case Period::day:
        progress.name = u"Today"_s;
        break;
    }

    const Unit unit = unitOf(period);
    // Both bounds are replaced together or not at all: if either calendar call fails, the length
    // is 0, and so are fraction and remaining.
    Date start = now, end = now;
    if (const std::optional<Date> first = calendar.startOf(unit, now))
        if (const std::optional<Date> next = calendar.adding(unit, 1, *first)) {
            start = *first;
            end = *next;
        }
    const double length = end.secondsSince(start);
    progress.fraction = length > 0 ? std::clamp(now.secondsSince(start) / length, 0.0, 1.0) : 0.0;
    progress.remaining = std::max(end.secondsSince(now), 0.0);

    switch (period) {
    case Period::day:
        // Rounded from the real length, so a day of 82800 seconds counts 23 hours. At 13.5 hours
        // in, the ordinal is 13 + 1 = 14, and the min keeps it within the count.
        progress.count = std::max<qint64>(whole(std::round(length / 3600)), 1);
        progress.ordinal = std::min(whole(now.secondsSince(start) / 3600) + 1, progress.count);
        break;
    case Period::week: {
        const int first = calendar.firstWeekday();
        progress.count = 7;
        // Adding 7 keeps the remainder from going negative: with weeks from Monday (2), Sunday (1)
        // gives (1 - 2 + 7) % 7 + 1 = 7.
        progress.ordinal = (calendar.weekday(now).value_or(first) - first + 7) % 7 + 1;
        break;
    }
    case Period::year:
    case Period::month:
        progress.count = calendar.daysIn(unit, now).value_or(1);
        progress.ordinal = calendar.field(period == Period::year ? Field::dayOfYear : Field::dayOfMonth, now).value_or(1);
        break;
    }
    return progress;
}

QList<CalendarProgress> CalendarProgress::all(Date now, const LocalCalendar &calendar)
{
    QList<CalendarProgress> list;
    for (const Period period : allCases<Period>())
        list.append(make(period, now, calendar));
    return list;
}

qint64 CalendarProgress::percent() const
{
    return std::min<qint64>(whole(fraction * 100), 100);
}

QString CalendarProgress::summary() const
{
    return name + u" is "_s + QString::number(percent()) + u"% complete"_s;
}

QString CalendarProgress::position() const
{
    return (period == Period::day ? u"Hour "_s : u"Day "_s) + QString::number(ordinal) + u" of "_s + QString::number(count);
}

QString CalendarProgress::remainingText() const
{
    const qint64 days = count - ordinal;
    // Today isn't counted as left: day 12 of 31 gives 19. On the last day the difference is 0 and
    // the text falls through to hours.
    if (days >= 1 && period != Period::day)
        return left(days, u"1 day left", u" days left");
    const qint64 hours = whole(remaining / 3600);
    if (hours >= 1)
        return left(hours, u"1 hour left", u" hours left");
    // Rounded up, unlike the hours: 61 seconds read as 2 minutes.
    const qint64 minutes = whole(std::ceil(remaining / 60));
    if (minutes < 2)
        return u"1 minute left"_s;
    return QString::number(minutes) + u" minutes left"_s;
}

} // namespace kit
