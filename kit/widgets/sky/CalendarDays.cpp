/*
 * Answers questions about local days by moving one ICU calendar to a moment and then reading,
 * setting or adding its fields. The calendar keeps whatever time the last call left in it, so each
 * question sets its own moment or clears the fields first. Formatting stands beside this: its
 * cached formatters carry their own copy of the calendar, and only the range check is shared.
 */
#include "kit/widgets/sky/CalendarDays.h"

#include "kit/foundation/IcuText.h"

#include <unicode/gregocal.h>
#include <unicode/smpdtfmt.h>

#include <cmath>

namespace kit {

namespace {

// About 300,000 years either side of 1970: far beyond the years a calendar names (1 to 9999)
// and well inside what ICU computes with.
constexpr double farthestSeconds = 1e13;

void prepare(icu::Calendar &calendar)
{
    // A day whose midnight does not exist starts at the first instant after the gap.
    calendar.setSkippedWallTimeOption(UCAL_WALLTIME_NEXT_VALID);
    // Where the clock goes back over midnight, 0:00 comes twice; the earlier one counts, so the
    // day holds both.
    calendar.setRepeatedWallTimeOption(UCAL_WALLTIME_FIRST);
    // Fields out of range roll on instead of failing, and the skipped-time rule above works only
    // in this mode.
    calendar.setLenient(true);
}

} // namespace

CalendarDays::CalendarDays(const icu::Calendar &calendar) : m_calendar(calendar.clone())
{
    prepare(*m_calendar);
}

CalendarDays::CalendarDays(const icu::TimeZone &zone)
{
    UErrorCode status = U_ZERO_ERROR;
    m_calendar = std::make_unique<icu::GregorianCalendar>(zone, icu::Locale::getRoot(), status);
    prepare(*m_calendar);
}

std::optional<UDate> CalendarDays::millis(Date moment)
{
    const double seconds = moment.unixSeconds();
    // NaN compares false with everything, so the size check alone would let it through.
    if (!std::isfinite(seconds) || std::fabs(seconds) > farthestSeconds)
        return std::nullopt;
    return seconds * 1000.0;
}

bool CalendarDays::setMoment(Date moment)
{
    const std::optional<UDate> ms = millis(moment);
    if (!ms)
        return false;
    UErrorCode status = U_ZERO_ERROR;
    m_calendar->setTime(*ms, status);
    return U_SUCCESS(status);
}

std::optional<Date> CalendarDays::startOfDay(Date moment)
{
    if (!setMoment(moment))
        return std::nullopt;
    m_calendar->set(UCAL_HOUR_OF_DAY, 0);
    m_calendar->set(UCAL_MINUTE, 0);
    m_calendar->set(UCAL_SECOND, 0);
    m_calendar->set(UCAL_MILLISECOND, 0);
    UErrorCode status = U_ZERO_ERROR;
    const UDate start = m_calendar->getTime(status);
    if (U_FAILURE(status))
        return std::nullopt;
    return fromMillis(start);
}

Date CalendarDays::dayAfter(Date dayStart, int days)
{
    Date next = dayStart.adding(86400.0 * days);
    if (setMoment(dayStart)) {
        UErrorCode status = U_ZERO_ERROR;
        m_calendar->add(UCAL_DATE, days, status);
        if (U_SUCCESS(status)) {
            const UDate added = m_calendar->getTime(status);
            if (U_SUCCESS(status))
                next = fromMillis(added);
        }
    }
    // Adding days keeps the wall time: from a day that began at 1:00 because midnight was skipped,
    // the step lands on 1:00, and this takes it back to 0:00.
    return startOfDay(next).value_or(next);
}

std::optional<int> CalendarDays::field(Date moment, UCalendarDateFields which)
{
    if (!setMoment(moment))
        return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    const int32_t value = m_calendar->get(which, status);
    if (U_FAILURE(status))
        return std::nullopt;
    return value;
}

int CalendarDays::difference(Date from, Date to, UCalendarDateFields which)
{
    const std::optional<UDate> target = millis(to);
    if (!target || !setMoment(from))
        return 0;
    UErrorCode status = U_ZERO_ERROR;
    // This also moves the calendar towards the target. With UCAL_DATE, noon on the 1st to the
    // start of the 3rd is 36 hours and gives 1.
    const int32_t count = m_calendar->fieldDifference(*target, which, status);
    return U_SUCCESS(status) ? count : 0;
}

std::optional<Date> CalendarDays::dateOf(int year, int month, int day)
{
    m_calendar->clear();
    // ICU counts months from 0. With the fields cleared no old time of day remains; 30 February
    // 2023 becomes 2 March.
    m_calendar->set(year, month - 1, day);
    UErrorCode status = U_ZERO_ERROR;
    const UDate ms = m_calendar->getTime(status);
    if (U_FAILURE(status) || !std::isfinite(ms))
        return std::nullopt;
    return fromMillis(ms);
}

icu::Locale CalendarDays::locale() const
{
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale locale = m_calendar->getLocale(ULOC_VALID_LOCALE, status);
    if (U_FAILURE(status) || locale.isBogus())
        locale = icu::Locale::getRoot();
    // ICU calls do nothing when handed a failed status, so without this reset a fallback locale
    // would miss its calendar kind.
    status = U_ZERO_ERROR;
    locale.setKeywordValue("calendar", m_calendar->getType(), status);
    return locale;
}

QString CalendarDays::format(Date moment, const QString &skeleton)
{
    const std::optional<UDate> ms = millis(moment);
    if (!ms)
        return {};
    // The lookup leaves an empty entry that is filled only by a finished formatter, so after a
    // failure the next call tries again.
    std::shared_ptr<icu::DateFormat> &formatter = m_formats[skeleton];
    if (!formatter) {
        const icu::Locale formatLocale = locale();
        UErrorCode status = U_ZERO_ERROR;
        if (!m_patterns)
            m_patterns.reset(icu::DateTimePatternGenerator::createInstance(formatLocale, status));
        if (U_FAILURE(status) || !m_patterns)
            return {};
        const icu::UnicodeString pattern = m_patterns->getBestPattern(toIcu(skeleton), status);
        auto made = std::make_shared<icu::SimpleDateFormat>(pattern, formatLocale, status);
        if (U_FAILURE(status))
            return {};
        // The caller's calendar brings its zone, its first weekday and its kind.
        made->setCalendar(*m_calendar);
        formatter = std::move(made);
    }
    icu::UnicodeString text;
    formatter->format(*ms, text);
    return fromIcu(text);
}

} // namespace kit
