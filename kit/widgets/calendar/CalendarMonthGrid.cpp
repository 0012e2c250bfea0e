/*
 * Lays out a month as rows of seven cells and works out which days have events and in which
 * colours. make builds a grid from any date in the month, and shifted and months build further
 * grids through it. The event functions work on lists of days, so they serve a month grid and a
 * single week alike, and name days by their key. interval gives the range of events to read for a
 * number of months. Calendar steps that fail fall back to a nearby value or leave the day out.
 */
#include "kit/widgets/calendar/CalendarMonthGrid.h"

#include "kit/documents/common/DayStamp.h"
#include "kit/widgets/calendar/AgendaRules.h"

#include <charconv>

using namespace Qt::StringLiterals;

namespace kit {

namespace {

using Unit = LocalCalendar::Unit;
using Field = LocalCalendar::Field;

// Falls back to the start of the day, then to the date itself, so callers get a usable start in
// any case.
Date monthStart(Date date, const LocalCalendar &calendar)
{
    if (const std::optional<Date> start = calendar.startOf(Unit::month, date))
        return *start;
    return calendar.startOfDay(date).value_or(date);
}

std::optional<CalendarMonthGrid::Day> dayAt(Date start, qint64 offset, const LocalCalendar &calendar)
{
    const std::optional<Date> date = calendar.addingDays(start, offset);
    if (!date)
        return std::nullopt;
    return CalendarMonthGrid::Day{*date, DayStamp::string(*date, calendar.zone),
                                  calendar.field(Field::dayOfMonth, *date).value_or(0), calendar.isWeekend(*date)};
}

// Whether an event falls on a day; none when the day's end cannot be formed.
std::optional<bool> fallsOn(const AgendaEvent &event, const CalendarMonthGrid::Day &day, const LocalCalendar &calendar)
{
    // The end is the start of the next calendar day, not a fixed number of seconds later, so days
    // with a clock change are covered too.
    const std::optional<Date> end = calendar.addingDays(day.date, 1);
    if (!end)
        return std::nullopt;
    return event.overlaps(day.date, *end);
}

// Without a precision, to_chars writes the shortest text that reads back as the same double, such
// as 0.5. Different components therefore give different texts, which signature relies on.
QString shortest(double value)
{
    char digits[64];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
    return error == std::errc() ? QString::fromLatin1(digits, end - digits) : QString();
}

// Identifies a calendar by title and colour, for example Work|0.5,0,1. Without a colour the text
// ends at the bar, which keeps it apart from black, Work|0,0,0.
QString signature(const AgendaEvent &event)
{
    QString text = event.calendarTitle + u'|';
    if (const std::optional<AgendaColor> &colour = event.calendarColor)
        text += shortest(colour->red) + u',' + shortest(colour->green) + u',' + shortest(colour->blue);
    return text;
}

} // namespace

CalendarMonthGrid CalendarMonthGrid::make(Date date, const LocalCalendar &calendar)
{
    CalendarMonthGrid grid;
    grid.month = monthStart(date, calendar);
    const int dayCount = calendar.daysIn(Unit::month, grid.month).value_or(30);
    const int first = calendar.firstWeekday();
    // Counts the blank cells before the 1st. With weeks starting on weekday 2 and a month starting
    // on weekday 1 this is (1 - 2 + 7) % 7 = 6. Adding 7 keeps the remainder from going negative,
    // and an unknown weekday gives no blanks.
    const int leading = (calendar.weekday(grid.month).value_or(first) - first + 7) % 7;

    QList<std::optional<Day>> cells(leading);
    for (int n = 0; n < dayCount; ++n)
        if (std::optional<Day> day = dayAt(grid.month, n, calendar))
            cells.append(std::move(day));
    // Fills the last row, since the slicing below takes seven cells at a time. With 6 blanks and
    // 31 days, 37 cells grow to 42, six rows.
    while (cells.size() % 7 != 0)
        cells.append(std::nullopt);

    // Weekdays run from 1 to 7, so the sum is taken from zero and shifted back: a first weekday of
    // 2 gives 2, 3, 4, 5, 6, 7, 1.
    for (int i = 0; i < 7; ++i)
        grid.weekdays.append((first - 1 + i) % 7 + 1);
    for (qsizetype row = 0; row < cells.size(); row += 7)
        grid.weeks.append(cells.sliced(row, 7));
    return grid;
}

CalendarMonthGrid CalendarMonthGrid::shifted(qint64 months, const LocalCalendar &calendar) const
{
    // If the calendar cannot move that far, the result is this same month again.
    return make(calendar.adding(Unit::month, months, month).value_or(month), calendar);
}

QList<CalendarMonthGrid> CalendarMonthGrid::months(Date date, qint64 count, const LocalCalendar &calendar)
{
    QList<CalendarMonthGrid> grids;
    if (count <= 0)
        return grids;
    const CalendarMonthGrid first = make(date, calendar);
    grids.append(first);
    // Each month is counted from the first grid, not from the one before, so a failed step does
    // not carry over into later months.
    for (qint64 i = 1; i < count; ++i)
        grids.append(first.shifted(i, calendar));
    return grids;
}

QStringList CalendarMonthGrid::weekdaySymbols(const LocalCalendar &calendar) const
{
    const QStringList symbols = calendar.veryShortWeekdaySymbols();
    QStringList headings;
    // Weekdays count from 1 and the symbols from 0. A missing symbol becomes an empty heading, so
    // the columns stay lined up.
    for (const int weekday : weekdays)
        headings.append(weekday >= 1 && weekday <= symbols.size() ? symbols[weekday - 1] : QString());
    return headings;
}

QList<CalendarMonthGrid::Day> CalendarMonthGrid::days() const
{
    QList<Day> list;
    for (const QList<std::optional<Day>> &row : weeks)
        for (const std::optional<Day> &cell : row)
            if (cell)
                list.append(*cell);
    return list;
}

bool CalendarMonthGrid::contains(QStringView key) const
{
    for (const QList<std::optional<Day>> &row : weeks)
        for (const std::optional<Day> &cell : row)
            if (cell && cell->key == key)
                return true;
    return false;
}

QSet<QString> CalendarMonthGrid::eventDayKeys(const QList<AgendaEvent> &events, const LocalCalendar &calendar) const
{
    return eventDayKeys(days(), events, calendar);
}

QSet<QString> CalendarMonthGrid::eventDayKeys(const QList<Day> &days, const QList<AgendaEvent> &events,
                                              const LocalCalendar &calendar)
{
    QSet<QString> keys;
    for (const Day &day : days) {
        for (const AgendaEvent &event : events) {
            const std::optional<bool> falls = fallsOn(event, day, calendar);
            // The day's end does not depend on the event, so if it cannot be formed for one event,
            // it cannot for the others.
            if (!falls)
                break;
            if (*falls) {
                keys.insert(day.key);
                break;
            }
        }
    }
    return keys;
}

// Unlike a month grid this has no blank cells and runs on across a month's end. A day the calendar
// cannot form is left out, so the list may be shorter than seven.
QList<CalendarMonthGrid::Day> CalendarMonthGrid::week(Date date, const LocalCalendar &calendar)
{
    const Date start = calendar.startOfWeek(date).value_or(calendar.startOfDay(date).value_or(date));
    QList<Day> list;
    for (int n = 0; n < 7; ++n)
        if (std::optional<Day> day = dayAt(start, n, calendar))
            list.append(std::move(*day));
    return list;
}

QMap<QString, QList<std::optional<AgendaColor>>> CalendarMonthGrid::eventColors(const QList<Day> &days,
                                                                              const QList<AgendaEvent> &events, qint64 limit,
                                                                              const LocalCalendar &calendar)
{
    QMap<QString, QList<std::optional<AgendaColor>>> colours;
    if (events.isEmpty() || limit <= 0)
        return colours;
    // Sorted before the limit applies, so the colours kept are those of the day's first events in
    // agenda order.
    QList<AgendaEvent> sorted = events;
    AgendaRules::sortInAgendaOrder(sorted);
    for (const Day &day : days) {
        const std::optional<Date> end = calendar.addingDays(day.date, 1);
        if (!end)
            continue;
        QList<std::optional<AgendaColor>> dayColours;
        QStringList signatures;
        for (const AgendaEvent &event : sorted) {
            if (!event.overlaps(day.date, *end))
                continue;
            const QString mark = signature(event);
            // Repeats do not count towards the limit. With a limit of 3, four events of one
            // calendar and one of another give two colours.
            if (signatures.contains(mark))
                continue;
            signatures.append(mark);
            // A calendar without a colour still takes a place, as an empty entry.
            dayColours.append(event.calendarColor);
            if (dayColours.size() >= limit)
                break;
        }
        // Days without events get no entry, so a lookup has to allow for a missing key.
        if (!dayColours.isEmpty())
            colours.insert(day.key, dayColours);
    }
    return colours;
}

CalendarMonthGrid::Interval CalendarMonthGrid::interval(Date date, qint64 months, const LocalCalendar &calendar)
{
    const Date start = monthStart(date, calendar);
    const Date weekStart = calendar.startOfWeek(start).value_or(start);
    // At least one month is covered, even for a count of zero or less. The fallback of 2678400
    // seconds is 31 days of 86400, whatever the count.
    const Date end = calendar.adding(Unit::month, std::max<qint64>(1, months), start).value_or(start.adding(2678400));
    // Starts with the whole week that holds the 1st. If 1 May is a Friday and weeks start on
    // Monday, three months run from 27 April up to, but not including, 1 August. The comparison
    // keeps the 1st inside the range even if the week start were later.
    return {weekStart < start ? weekStart : start, end};
}

} // namespace kit
