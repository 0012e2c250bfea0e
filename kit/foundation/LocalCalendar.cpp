#include "kit/foundation/LocalCalendar.h"

#include "kit/foundation/IcuText.h"

#include <unicode/dtfmtsym.h>
#include <unicode/dtptngen.h>
#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <cmath>
#include <map>
#include <memory>
#include <tuple>
#include <utility>

namespace kit {

namespace {

// ICU's Gregorian calendar reaches about ±5.8 million years; dates are kept well inside it so
// no field overflows while a day is worked out.
constexpr double furthestSeconds = 1.0e14;
// Day steps further than this are no calendar question a widget asks, and ICU adds in 32 bits.
constexpr qint64 furthestDays = 100'000'000;

icu::Locale icuLocale(const LocalCalendar &calendar)
{
    const QByteArray name = calendar.locale.name().toLatin1() + "@calendar=" + calendar.system;
    return icu::Locale(name.constData());
}

icu::TimeZone *icuZone(const QTimeZone &zone)
{
    const QByteArray id = zone.isValid() ? zone.id() : QByteArrayLiteral("UTC");
    return icu::TimeZone::createTimeZone(toIcu(QString::fromLatin1(id)));
}

using Key = std::tuple<QString, QByteArray, QByteArray>;

// Making a calendar reads the locale's week data and the zone's rules. An ICU calendar must
// not be shared between threads, so each thread keeps one per locale and zone; only a few
// ever occur (the user's, and the ones tests pin), and the cache starts over if that stops
// being true.
icu::Calendar *calendarFor(const LocalCalendar &calendar)
{
    thread_local std::map<Key, std::unique_ptr<icu::Calendar>> cache;
    Key key{calendar.locale.name(), calendar.zone.isValid() ? calendar.zone.id() : QByteArray(), calendar.system};
    if (const auto found = cache.find(key); found != cache.end())
        return found->second.get();
    if (cache.size() > 32)
        cache.clear();
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> made(icu::Calendar::createInstance(icuZone(calendar.zone), icuLocale(calendar), status));
    if (U_FAILURE(status) || !made)
        return nullptr;
    return cache.emplace(std::move(key), std::move(made)).first->second.get();
}

// The calendar set to `date`, or none when the date lies outside what it can place.
icu::Calendar *calendarAt(const LocalCalendar &calendar, Date date)
{
    const double seconds = date.unixSeconds();
    if (!std::isfinite(seconds) || std::fabs(seconds) > furthestSeconds)
        return nullptr;
    icu::Calendar *icu = calendarFor(calendar);
    if (!icu)
        return nullptr;
    UErrorCode status = U_ZERO_ERROR;
    icu->setTime(seconds * 1000.0, status);
    return U_SUCCESS(status) ? icu : nullptr;
}

std::optional<Date> timeOf(icu::Calendar *icu)
{
    UErrorCode status = U_ZERO_ERROR;
    const UDate millis = icu->getTime(status);
    if (U_FAILURE(status))
        return std::nullopt;
    return Date::fromUnixSeconds(millis / 1000.0);
}

void toStartOfDay(icu::Calendar *icu)
{
    icu->set(UCAL_HOUR_OF_DAY, 0);
    icu->set(UCAL_MINUTE, 0);
    icu->set(UCAL_SECOND, 0);
    icu->set(UCAL_MILLISECOND, 0);
}

UCalendarDateFields icuField(LocalCalendar::Field field)
{
    switch (field) {
    case LocalCalendar::Field::year:
        return UCAL_YEAR;
    case LocalCalendar::Field::month:
        return UCAL_MONTH;
    case LocalCalendar::Field::dayOfMonth:
        return UCAL_DAY_OF_MONTH;
    case LocalCalendar::Field::dayOfYear:
        return UCAL_DAY_OF_YEAR;
    case LocalCalendar::Field::weekOfYear:
        return UCAL_WEEK_OF_YEAR;
    case LocalCalendar::Field::weekday:
        break;
    }
    return UCAL_DAY_OF_WEEK;
}

UCalendarDateFields icuField(LocalCalendar::Unit unit)
{
    switch (unit) {
    case LocalCalendar::Unit::year:
        return UCAL_YEAR;
    case LocalCalendar::Unit::month:
        return UCAL_MONTH;
    case LocalCalendar::Unit::week:
        return UCAL_WEEK_OF_YEAR;
    case LocalCalendar::Unit::day:
        break;
    }
    return UCAL_DATE;
}

} // namespace

LocalCalendar LocalCalendar::current()
{
    return {QLocale(), QTimeZone::systemTimeZone()};
}

std::optional<Date> LocalCalendar::startOfDay(Date date) const
{
    icu::Calendar *icu = calendarAt(*this, date);
    if (!icu)
        return std::nullopt;
    // Where a zone skips midnight the lenient calendar moves on to the day's first instant.
    toStartOfDay(icu);
    return timeOf(icu);
}

std::optional<Date> LocalCalendar::addingDays(Date date, qint64 days) const
{
    if (days > furthestDays || days < -furthestDays)
        return std::nullopt;
    icu::Calendar *icu = calendarAt(*this, date);
    if (!icu)
        return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    icu->add(UCAL_DATE, static_cast<int32_t>(days), status);
    if (U_FAILURE(status))
        return std::nullopt;
    return timeOf(icu);
}

std::optional<Date> LocalCalendar::startOfWeek(Date date) const
{
    const std::optional<int> day = weekday(date);
    const std::optional<Date> start = startOfDay(date);
    if (!day || !start)
        return std::nullopt;
    const int back = (*day - firstWeekday() + 7) % 7;
    const std::optional<Date> weekStart = addingDays(*start, -back);
    // Going back to a skipped midnight lands on that day's first instant, as above.
    return weekStart ? startOfDay(*weekStart) : std::nullopt;
}

std::optional<qint64> LocalCalendar::daysBetween(Date from, Date to) const
{
    const std::optional<Date> first = startOfDay(from);
    const std::optional<Date> last = startOfDay(to);
    if (!first || !last)
        return std::nullopt;
    // The whole-day difference in seconds is off by at most an hour or two of summer time, so
    // the estimate needs at most one step of correction each way.
    const double estimate = std::round(last->secondsSince(*first) / 86400.0);
    if (std::fabs(estimate) > static_cast<double>(furthestDays))
        return std::nullopt;
    auto days = static_cast<qint64>(estimate);
    for (int step = 0; step < 3; ++step) {
        const std::optional<Date> landed = addingDays(*first, days);
        if (!landed)
            return std::nullopt;
        const std::optional<Date> landedDay = startOfDay(*landed);
        if (!landedDay)
            return std::nullopt;
        if (*landedDay == *last)
            return days;
        days += *landedDay < *last ? 1 : -1;
    }
    return std::nullopt;
}

std::optional<Date> LocalCalendar::startOf(Unit unit, Date date) const
{
    if (unit == Unit::week)
        return startOfWeek(date);
    icu::Calendar *icu = calendarAt(*this, date);
    if (!icu)
        return std::nullopt;
    if (unit == Unit::year)
        icu->set(UCAL_DAY_OF_YEAR, 1);
    else if (unit == Unit::month)
        icu->set(UCAL_DAY_OF_MONTH, 1);
    toStartOfDay(icu);
    return timeOf(icu);
}

std::optional<Date> LocalCalendar::adding(Unit unit, qint64 amount, Date date) const
{
    if (amount > furthestDays || amount < -furthestDays)
        return std::nullopt;
    icu::Calendar *icu = calendarAt(*this, date);
    if (!icu)
        return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    icu->add(icuField(unit), static_cast<int32_t>(amount), status);
    if (U_FAILURE(status))
        return std::nullopt;
    return timeOf(icu);
}

std::optional<int> LocalCalendar::field(Field which, Date date) const
{
    icu::Calendar *icu = calendarAt(*this, date);
    if (!icu)
        return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    const int32_t value = icu->get(icuField(which), status);
    if (U_FAILURE(status))
        return std::nullopt;
    // ICU counts months from 0.
    return which == Field::month ? value + 1 : value;
}

std::optional<int> LocalCalendar::daysIn(Unit unit, Date date) const
{
    icu::Calendar *icu = calendarAt(*this, date);
    if (!icu || (unit != Unit::year && unit != Unit::month))
        return unit == Unit::week ? std::optional(7) : unit == Unit::day ? std::optional(1) : std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    const int32_t days = icu->getActualMaximum(unit == Unit::year ? UCAL_DAY_OF_YEAR : UCAL_DAY_OF_MONTH, status);
    return U_SUCCESS(status) ? std::optional<int>(days) : std::nullopt;
}

bool LocalCalendar::isWeekend(Date date) const
{
    icu::Calendar *icu = calendarAt(*this, date);
    if (!icu)
        return false;
    UErrorCode status = U_ZERO_ERROR;
    const UBool weekend = icu->isWeekend(date.unixSeconds() * 1000.0, status);
    return U_SUCCESS(status) && weekend;
}

QStringList LocalCalendar::veryShortWeekdaySymbols() const
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::DateFormatSymbols symbols(icuLocale(*this), status);
    if (U_FAILURE(status))
        return {};
    int32_t count = 0;
    const icu::UnicodeString *names =
        symbols.getWeekdays(count, icu::DateFormatSymbols::STANDALONE, icu::DateFormatSymbols::NARROW);
    QStringList list;
    // ICU's list has an empty entry before Sunday.
    for (int32_t i = 1; i < count; ++i)
        list.append(fromIcu(names[i]));
    return list;
}

int LocalCalendar::firstWeekday() const
{
    icu::Calendar *icu = calendarFor(*this);
    if (!icu)
        return 1;
    UErrorCode status = U_ZERO_ERROR;
    const UCalendarDaysOfWeek first = icu->getFirstDayOfWeek(status);
    return U_SUCCESS(status) ? static_cast<int>(first) : 1;
}

std::optional<int> LocalCalendar::weekday(Date date) const
{
    icu::Calendar *icu = calendarAt(*this, date);
    if (!icu)
        return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    const int32_t day = icu->get(UCAL_DAY_OF_WEEK, status);
    return U_SUCCESS(status) ? std::optional<int>(day) : std::nullopt;
}

QString LocalCalendar::format(Date date, QStringView skeleton) const
{
    const double seconds = date.unixSeconds();
    if (!std::isfinite(seconds))
        return {};
    using FormatKey = std::tuple<QString, QString, QByteArray>;
    // A pattern generator takes about a millisecond to build and widgets redraw their dates
    // often; formatters are kept per thread, as ICU's must not be shared.
    thread_local std::map<FormatKey, std::unique_ptr<icu::SimpleDateFormat>> cache;
    FormatKey key{skeleton.toString(), locale.name(), zone.isValid() ? zone.id() : QByteArray()};
    auto found = cache.find(key);
    if (found == cache.end()) {
        if (cache.size() > 64)
            cache.clear();
        UErrorCode status = U_ZERO_ERROR;
        const icu::Locale where = icuLocale(locale);
        const std::unique_ptr<icu::DateTimePatternGenerator> generator(
            icu::DateTimePatternGenerator::createInstance(where, status));
        if (U_FAILURE(status) || !generator)
            return {};
        const icu::UnicodeString pattern = generator->getBestPattern(toIcu(skeleton), status);
        if (U_FAILURE(status))
            return {};
        auto made = std::make_unique<icu::SimpleDateFormat>(pattern, where, status);
        if (U_FAILURE(status))
            return {};
        made->adoptTimeZone(icuZone(zone));
        found = cache.emplace(std::move(key), std::move(made)).first;
    }
    icu::UnicodeString text;
    found->second->format(seconds * 1000.0, text);
    return fromIcu(text);
}

} // namespace kit
