/*
 * Builds the data of a year-progress widget from one moment and the caller's calendar, then words
 * two short lines from it. The build reads the lengths of the year and month, walks the year month
 * by month from its first day, and finally lays out the current month's week grid. One mutable ICU
 * calendar serves the whole build, so each direct calculation sets its time first. Failed ICU
 * calls give fallback values, while a moment without a millisecond value ends the build at once.
 */
#include "kit/widgets/sky/YearDots.h"

#include "kit/foundation/IcuText.h"
#include "kit/widgets/sky/CalendarDays.h"

#include <unicode/dtfmtsym.h>

namespace kit {

namespace {

// A lunisolar leap year has thirteen months; no calendar has twice as many.
constexpr int monthLimit = 24;

// Leaves the calendar set to the moment, so callers set the time again before their own
// arithmetic.
int actualMaximum(icu::Calendar &calendar, UDate moment, UCalendarDateFields field, int fallback)
{
    UErrorCode status = U_ZERO_ERROR;
    calendar.setTime(moment, status);
    const int32_t value = calendar.getActualMaximum(field, status);
    return U_SUCCESS(status) ? value : fallback;
}

} // namespace

std::optional<YearDots> YearDots::at(Date moment, const icu::Calendar &calendar)
{
    const std::optional<UDate> ms = CalendarDays::millis(moment);
    if (!ms)
        return std::nullopt;
    CalendarDays days(calendar);
    icu::Calendar &cal = days.calendar();
    YearDots dots;
    dots.year = days.format(moment, QStringLiteral("y"));
    dots.days = actualMaximum(cal, *ms, UCAL_DAY_OF_YEAR, 365);
    dots.today = days.field(moment, UCAL_DAY_OF_YEAR).value_or(1);
    dots.monthDays = actualMaximum(cal, *ms, UCAL_DATE, 30);
    dots.monthToday = days.field(moment, UCAL_DATE).value_or(1);

    UErrorCode status = U_ZERO_ERROR;
    cal.setTime(*ms, status);
    // Only the day changes and the time of day stays, so the result still has to go through
    // startOfDay.
    cal.set(UCAL_DAY_OF_YEAR, 1);
    const UDate firstOfYear = cal.getTime(status);
    const Date yearStart = U_SUCCESS(status) ? days.startOfDay(CalendarDays::fromMillis(firstOfYear)).value_or(moment)
                                             : moment;
    const std::optional<int> yearNumber = days.field(yearStart, UCAL_YEAR);
    Date cursor = yearStart;
    int firstDay = 1;
    while (dots.months.size() < monthLimit) {
        const std::optional<UDate> cursorMs = CalendarDays::millis(cursor);
        // The walk ends when the cursor enters another year, so the month count follows the
        // calendar and monthLimit only bounds it.
        if (!cursorMs || days.field(cursor, UCAL_YEAR) != yearNumber)
            break;
        const int length = actualMaximum(cal, *cursorMs, UCAL_DATE, 30);
        dots.months.append(Month{days.format(cursor, QStringLiteral("MMM")), days.format(cursor, QStringLiteral("MMMMM")),
                                 firstDay, length});
        // With a 31-day first month starting at 1, the second starts at 32.
        firstDay += length;
        status = U_ZERO_ERROR;
        cal.setTime(*cursorMs, status);
        cal.add(UCAL_MONTH, 1, status);
        const UDate next = cal.getTime(status);
        if (U_FAILURE(status))
            break;
        cursor = CalendarDays::fromMillis(next);
    }

    status = U_ZERO_ERROR;
    cal.setTime(*ms, status);
    cal.set(UCAL_DATE, 1);
    const UDate firstOfMonth = cal.getTime(status);
    const Date monthStart = U_SUCCESS(status) ? days.startOfDay(CalendarDays::fromMillis(firstOfMonth)).value_or(moment)
                                              : moment;
    dots.monthName = days.format(monthStart, QStringLiteral("MMMM"));

    const int firstWeekday = static_cast<int>(cal.getFirstDayOfWeek());
    // The second modulo keeps the result in 0 to 6: a month starting on Sunday (1) in a
    // Monday-first week (2) gives -1, then 6.
    dots.leadingBlanks = ((days.weekday(monthStart).value_or(firstWeekday) - firstWeekday) % 7 + 7) % 7;

    status = U_ZERO_ERROR;
    const icu::DateFormatSymbols symbols(days.locale(), cal.getType(), status);
    int32_t count = 0;
    const icu::UnicodeString *weekdays =
        symbols.getWeekdays(count, icu::DateFormatSymbols::STANDALONE, icu::DateFormatSymbols::NARROW);
    // ICU's list starts at index 1 with Sunday.
    for (int i = 0; i < 7; ++i) {
        // With Monday (2) first, i = 0 gives 2 and i = 6 wraps to 1, Sunday.
        const int index = 1 + (firstWeekday - 1 + i) % 7;
        dots.weekdays.append(U_SUCCESS(status) && weekdays && index < count ? fromIcu(weekdays[index]) : QString());
    }
    return dots;
}

QString YearDots::dayOfYearText() const
{
    return u"Day " + QString::number(today) + u" of " + QString::number(days);
}

QString YearDots::daysLeftText() const
{
    // Today is not counted as left: day 364 of 365 leaves 1.
    const int left = days - today;
    if (left <= 0)
        return QStringLiteral("Last day of the year");
    if (left == 1)
        return QStringLiteral("1 day left");
    return QString::number(left) + u" days left";
}

} // namespace kit
