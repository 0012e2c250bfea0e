/*
 * Turns raw figures into the widget's short texts: percentages, durations, token counts, reset
 * times and the age of a reading. Nothing is kept between calls except compactCount's formatters,
 * cached per thread. The reset and freshness texts take a difference in seconds and go down a
 * ladder of limits, so those tests must stay in ascending order.
 */
#include "kit/widgets/aiusage/AIUsageWords.h"

#include "kit/foundation/IcuText.h"

#include <unicode/locid.h>
#include <unicode/numberformatter.h>

#include <cmath>
#include <map>
#include <memory>

using namespace Qt::StringLiterals;

namespace kit::AIUsageWords {

namespace {

// 6 × 86400. Below this a weekday name points to one day: clock changes aside, the same weekday
// returns only after more than six days.
constexpr double sixDays = 518400;
// 20 × 3600. Within this span a clock time comes up only once, so it needs no day beside it.
constexpr double twentyHours = 72000;

QString abbreviatedWeekday(Date date, const LocalCalendar &calendar)
{
    return calendar.format(date, u"EEE");
}

QString dayAndMonth(Date date, const LocalCalendar &calendar)
{
    return calendar.format(date, u"MMMd");
}

// Whole units of `seconds`, cut toward zero; 0 for no time or not a number, and at most what
// 64 bits hold.
qint64 wholeUnits(double seconds, double unit)
{
    const double units = std::trunc(seconds / unit);
    // Written as a negation so that NaN, which fails the comparison, gives 0 too.
    if (!(units > 0))
        return 0;
    // The cap lies just under 2^63, about 9.223e18. Casting a double beyond the range of qint64 is
    // undefined, so the test has to come first.
    return units >= 9.2e18 ? Q_INT64_C(9200000000000000000) : static_cast<qint64>(units);
}

} // namespace

QString percent(double value)
{
    if (!std::isfinite(value))
        return noFigure.toString();
    // Rounded half away from zero and written without grouping or exponent, however large.
    return QString::number(std::round(value), 'f', 0) + percentSign;
}

QString duration(double seconds)
{
    // Seconds are dropped, not rounded: 7500 s is 125 minutes and gives "2 hr 5 min", while 59 s
    // gives "0 min".
    const qint64 minutes = wholeUnits(seconds, 60);
    if (minutes < 60)
        return QString::number(minutes) + u" min"_s;
    const qint64 hours = minutes / 60, rest = minutes % 60;
    if (rest != 0)
        return QString::number(hours) + u" hr "_s + QString::number(rest) + u" min"_s;
    return QString::number(hours) + u" hr"_s;
}

QString compactCount(qint64 count, const LocalCalendar &calendar)
{
    // A formatter with settings is immutable and cheap to use, but building one reads the
    // locale's data; each thread keeps one per locale.
    thread_local std::map<QString, icu::number::LocalizedNumberFormatter> cache;
    const QString name = calendar.locale.name();
    auto found = cache.find(name);
    if (found == cache.end()) {
        // Keeps the cache from growing without end. Clearing invalidates `found`, which the
        // emplace below sets anew.
        if (cache.size() > 16)
            cache.clear();
        found = cache
                    .emplace(name, icu::number::NumberFormatter::with()
                                       .notation(icu::number::Notation::compactShort())
                                       .precision(icu::number::Precision::minMaxSignificantDigits(1, 3))
                                       .locale(icuLocale(calendar.locale)))
                    .first;
    }
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString text = found->second.formatInt(count, status).toString(status);
    if (U_FAILURE(status))
        return QString::number(count);
    return fromIcu(text);
}

QString shortTime(Date date, const LocalCalendar &calendar)
{
    return calendar.format(date, u"jm");
}

QString wideWeekday(Date date, const LocalCalendar &calendar)
{
    return calendar.format(date, u"EEEE");
}

QString resetCaption(std::optional<Date> reset, Date now, bool approximate, const LocalCalendar &calendar)
{
    const double dt = reset ? reset->secondsSince(now) : std::nan("");
    // A moment that is not a finite number is as good as none.
    if (!reset || !std::isfinite(dt))
        return noResetTime.toString();
    // Also catches a reset already past, where dt is negative.
    if (dt < 60)
        return startsOverNow.toString();
    const QString prefix = (approximate ? resetsAbout : resets) + u' ';
    if (dt < twentyHours)
        return prefix + shortTime(*reset, calendar) + inSeparator + duration(dt);
    if (dt < sixDays)
        return prefix + abbreviatedWeekday(*reset, calendar) + u' ' + shortTime(*reset, calendar);
    return prefix + dayAndMonth(*reset, calendar);
}

// Uses the same limits as resetCaption, so the short and the long text change form at the same
// moment.
QString resetTime(std::optional<Date> reset, Date now, const LocalCalendar &calendar)
{
    const double dt = reset ? reset->secondsSince(now) : std::nan("");
    if (!reset || !std::isfinite(dt))
        return noFigure.toString();
    if (dt < 60)
        return nowWord.toString();
    if (dt < twentyHours)
        return shortTime(*reset, calendar);
    if (dt < sixDays)
        return abbreviatedWeekday(*reset, calendar);
    return dayAndMonth(*reset, calendar);
}

QString freshness(Date asOf, Date now, const LocalCalendar &calendar)
{
    const double age = now.secondsSince(asOf);
    if (!std::isfinite(age))
        return noFigure.toString();
    // A reading dated after `now` has a negative age and lands here too. At 90 s the next branch
    // starts with "1 min ago", as wholeUnits cuts 1.5 to 1.
    if (age < 90)
        return nowWord.toString();
    if (age < 3600)
        return QString::number(wholeUnits(age, 60)) + u" min ago"_s;
    if (age < 86400)
        return QString::number(wholeUnits(age, 3600)) + u" hr ago"_s;
    return u"As of "_s + dayAndMonth(asOf, calendar);
}

} // namespace kit::AIUsageWords
