/*
 * Turns a moment into the texts of a flip clock, tells which cards differ between two readings,
 * and lists the minute starts at which a new reading is due. The locale only chooses between 12
 * and 24 hours; digits and period come from the calendar. Nothing is kept between calls, as each
 * works on its own copy of that calendar.
 */
#include "kit/widgets/sky/FlipClockDigits.h"

#include "kit/foundation/IcuText.h"
#include "kit/widgets/sky/CalendarDays.h"

#include <unicode/dtfmtsym.h>
#include <unicode/dtptngen.h>

#include <memory>

namespace kit {

namespace {

QString twoDigits(int value)
{
    return QString::number(value).rightJustified(2, u'0');
}

} // namespace

bool FlipClockDigits::uses24HourClock(const icu::Locale &locale)
{
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(locale, status));
    // A locale whose habit cannot be found out gets the 24-hour clock, which needs no period text.
    if (U_FAILURE(status) || !generator)
        return true;
    const UDateFormatHourCycle hourCycle = generator->getDefaultHourCycle(status);
    if (U_FAILURE(status))
        return true;
    // Both cycles are shown from UCAL_HOUR_OF_DAY, so midnight reads 00 even where the locale
    // counts 1 to 24.
    return hourCycle == UDAT_HOUR_CYCLE_23 || hourCycle == UDAT_HOUR_CYCLE_24;
}

FlipClockDigits::Cycle FlipClockDigits::cycle(const icu::Locale &locale)
{
    return uses24HourClock(locale) ? Cycle::twentyFourHour : Cycle::twelveHour;
}

FlipClockDigits FlipClockDigits::at(Date moment, const icu::Calendar &calendar, const icu::Locale &locale)
{
    return at(moment, calendar, cycle(locale));
}

FlipClockDigits FlipClockDigits::at(Date moment, const icu::Calendar &calendar, Cycle clock)
{
    CalendarDays days(calendar);
    // A moment the calendar cannot place reads as midnight.
    const int hour = days.field(moment, UCAL_HOUR_OF_DAY).value_or(0);
    const int minute = days.field(moment, UCAL_MINUTE).value_or(0);
    FlipClockDigits digits{{}, twoDigits(minute), std::nullopt};
    if (clock == Cycle::twentyFourHour) {
        digits.hours = twoDigits(hour);
        return digits;
    }
    // Hours 0 and 12 both show 12, and 13 shows 1, without a leading zero.
    digits.hours = QString::number(hour % 12 == 0 ? 12 : hour % 12);
    UErrorCode status = U_ZERO_ERROR;
    const icu::DateFormatSymbols symbols(days.locale(), calendar.getType(), status);
    int32_t count = 0;
    const icu::UnicodeString *periods = symbols.getAmPmStrings(count);
    const int index = hour >= 12 ? 1 : 0;
    if (U_SUCCESS(status) && periods && count > index)
        digits.period = fromIcu(periods[index]);
    else
        digits.period = index == 1 ? QStringLiteral("PM") : QStringLiteral("AM");
    return digits;
}

QList<FlipClockDigits::Card> FlipClockDigits::changedCards(const FlipClockDigits &other) const
{
    QList<Card> cards;
    // Readings twelve hours apart, such as 9 AM and 9 PM, differ in the period alone; that turns
    // the hours card.
    if (hours != other.hours || period != other.period)
        cards.append(Card::hours);
    if (minutes != other.minutes)
        cards.append(Card::minutes);
    return cards;
}

QList<Date> FlipClockDigits::minuteStarts(Date after, int count, const icu::Calendar &calendar)
{
    QList<Date> starts;
    CalendarDays days(calendar);
    const std::optional<UDate> ms = CalendarDays::millis(after);
    if (!ms)
        return starts;
    icu::Calendar &cal = days.calendar();
    UErrorCode status = U_ZERO_ERROR;
    cal.setTime(*ms, status);
    cal.set(UCAL_SECOND, 0);
    cal.set(UCAL_MILLISECOND, 0);
    const UDate base = cal.getTime(status);
    if (U_FAILURE(status))
        return starts;
    // A count of zero or less still gives one start.
    const int steps = count < 2 ? 1 : count;
    for (int i = 1; i <= steps; ++i) {
        status = U_ZERO_ERROR;
        cal.setTime(base, status);
        // Minutes are added as elapsed time from the same base: 10:15:30 gives 10:16, then 10:17,
        // and 1:59 before a jump to 3:00 gives 3:00. A step that fails is left out and the rest go
        // on.
        cal.add(UCAL_MINUTE, i, status);
        const UDate next = cal.getTime(status);
        if (U_SUCCESS(status))
            starts.append(CalendarDays::fromMillis(next));
    }
    return starts;
}

} // namespace kit
