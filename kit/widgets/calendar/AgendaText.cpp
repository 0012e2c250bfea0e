/*
 * Writes the agenda's wording, with times and durations formatted by ICU and the calendar's
 * locale. The line under an event starts from the countdown state computed by the agenda rules,
 * and that state selects which of the smaller text functions supply its main part; the place is
 * appended last. ICU failures never reach the caller: a range falls back to two separate times and
 * a duration to a plain count of minutes. Interval formatters are kept in a cache for each thread.
 */
#include "kit/widgets/calendar/AgendaText.h"

#include "kit/foundation/IcuText.h"
#include "kit/widgets/calendar/AgendaRules.h"

#include <unicode/dtitvfmt.h>
#include <unicode/locid.h>
#include <unicode/measfmt.h>
#include <unicode/measunit.h>
#include <unicode/measure.h>
#include <unicode/timezone.h>

#include <cmath>
#include <map>
#include <memory>
#include <tuple>

using namespace Qt::StringLiterals;

namespace kit::AgendaText {

namespace {

// Interval formatters read the locale's data when made and must not be shared between
// threads; each thread keeps one per locale and zone.
icu::DateIntervalFormat *intervalFormat(const LocalCalendar &calendar)
{
    using Key = std::pair<QString, QByteArray>;
    thread_local std::map<Key, std::unique_ptr<icu::DateIntervalFormat>> cache;
    // A calendar without a valid zone is filed under an empty zone id, which is turned into UTC
    // when the formatter is made.
    Key key{calendar.locale.name(), calendar.zone.isValid() ? calendar.zone.id() : QByteArray()};
    if (const auto found = cache.find(key); found != cache.end())
        return found->second.get();
    // Emptying the cache destroys its formatters, so a pointer returned earlier may dangle after
    // another call on the same thread. Use the pointer at once and do not store it.
    if (cache.size() > 16)
        cache.clear();
    UErrorCode status = U_ZERO_ERROR;
    // The "j" in the skeleton stands for the hour in the form the locale prefers, 12-hour or
    // 24-hour.
    std::unique_ptr<icu::DateIntervalFormat> format(
        icu::DateIntervalFormat::createInstance(icu::UnicodeString(u"jm"), icuLocale(calendar.locale), status));
    if (U_FAILURE(status) || !format)
        return nullptr;
    const QString zoneID = QString::fromLatin1(key.second.isEmpty() ? QByteArrayLiteral("UTC") : key.second);
    // The formatter takes ownership of the new time zone, so it must not be deleted here.
    format->adoptTimeZone(icu::TimeZone::createTimeZone(toIcu(zoneID)));
    return cache.emplace(std::move(key), std::move(format)).first->second.get();
}

} // namespace

QString time(Date date, const LocalCalendar &calendar)
{
    return calendar.format(date, u"jm");
}

QString startTime(const AgendaEvent &event, const LocalCalendar &calendar)
{
    return event.isAllDay ? allDay.toString() : time(event.start, calendar);
}

QString timeRange(const AgendaEvent &event, const LocalCalendar &calendar)
{
    if (event.isAllDay)
        return allDay.toString();
    // Writing the test as a negated "greater than" also catches times that are not numbers.
    // Zero-length and reversed events show their start alone.
    if (!(event.end > event.start) || !std::isfinite(event.end.unixSeconds()) || !std::isfinite(event.start.unixSeconds()))
        return time(event.start, calendar);
    icu::DateIntervalFormat *format = intervalFormat(calendar);
    if (!format)
        return time(event.start, calendar) + u" \u2013 "_s + time(event.end, calendar);
    UErrorCode status = U_ZERO_ERROR;
    // ICU counts dates in milliseconds since 1970, hence the factor of 1000.
    const icu::DateInterval interval(event.start.unixSeconds() * 1000.0, event.end.unixSeconds() * 1000.0);
    icu::UnicodeString text;
    icu::FieldPosition position;
    format->format(&interval, text, position, status);
    if (U_FAILURE(status))
        return time(event.start, calendar) + u" \u2013 "_s + time(event.end, calendar);
    return fromIcu(text);
}

// Compares starts of days instead of elapsed hours, so 23:59 today and 00:01 the next day get
// different labels. Any other day, past ones included, gets its weekday.
QString dayLabel(Date date, Date now, const LocalCalendar &calendar)
{
    const std::optional<Date> day = calendar.startOfDay(date);
    const std::optional<Date> todayStart = calendar.startOfDay(now);
    if (day && todayStart && *day == *todayStart)
        return today.toString();
    if (day && todayStart) {
        const std::optional<Date> next = calendar.addingDays(*todayStart, 1);
        if (const std::optional<Date> tomorrowStart = next ? calendar.startOfDay(*next) : std::nullopt;
            tomorrowStart && *day == *tomorrowStart)
            return tomorrow.toString();
    }
    return calendar.format(date, u"EEEE");
}

QString countdown(const AgendaCountdown &countdown, const LocalCalendar &calendar)
{
    switch (countdown.kind) {
    case AgendaCountdown::Kind::happening:
        return nowWord.toString();
    case AgendaCountdown::Kind::startsIn:
        return inWord + duration(countdown.minutes, calendar.locale);
    case AgendaCountdown::Kind::tomorrow:
        return tomorrow.toString();
    case AgendaCountdown::Kind::later:
        return calendar.format(countdown.moment, u"EEEE");
    case AgendaCountdown::Kind::allDay:
        return allDay.toString();
    case AgendaCountdown::Kind::over:
        break;
    }
    // Reached by the ended state, whose case leaves the switch without returning.
    return ended.toString();
}

QString duration(qint64 minutes, const QLocale &locale)
{
    const qint64 whole = std::max<qint64>(minutes, 0);
    const qint64 hours = whole / 60, rest = whole % 60;
    UErrorCode status = U_ZERO_ERROR;
    const icu::MeasureFormat format(icuLocale(locale), UMEASFMT_WIDTH_SHORT, status);
    if (U_FAILURE(status))
        return QString::number(whole) + u" min"_s;
    // Units whose value is zero are left out; no time at all is zero minutes.
    icu::Measure measures[2] = {icu::Measure(static_cast<double>(hours), icu::MeasureUnit::createHour(status), status),
                                icu::Measure(static_cast<double>(rest), icu::MeasureUnit::createMinute(status), status)};
    // Hours and minutes sit next to each other in the array, so a start pointer and a count select
    // what is written. 135 minutes give 2 and 15 and use both; 120 use the hours alone; 45 or 0
    // use the minutes alone.
    const icu::Measure *first = hours > 0 ? &measures[0] : &measures[1];
    const int32_t count = hours > 0 && rest > 0 ? 2 : 1;
    icu::UnicodeString text;
    icu::FieldPosition position;
    format.formatMeasures(first, count, text, position, status);
    if (U_FAILURE(status))
        return QString::number(whole) + u" min"_s;
    return fromIcu(text);
}

QString detail(const AgendaEvent &event, Date now, bool showsLocation, const LocalCalendar &calendar)
{
    const AgendaCountdown state = AgendaRules::countdown(event, now, calendar);
    QString main;
    switch (state.kind) {
    case AgendaCountdown::Kind::happening:
        main = nowUntil + time(state.moment, calendar);
        break;
    case AgendaCountdown::Kind::startsIn:
        // Up to and including 60 minutes the wait is shown, as in "In 45 min"; from 61 on the
        // event's time range says more.
        main = state.minutes <= 60 ? countdown(state, calendar) : timeRange(event, calendar);
        break;
    case AgendaCountdown::Kind::tomorrow:
    case AgendaCountdown::Kind::later:
        main = dayLabel(event.start, now, calendar) + separator + timeRange(event, calendar);
        break;
    // An ended event shows its time range here, not the word for ended that countdown() returns.
    case AgendaCountdown::Kind::allDay:
    case AgendaCountdown::Kind::over:
        main = timeRange(event, calendar);
        break;
    }
    if (showsLocation && event.location)
        return main + separator + *event.location;
    return main;
}

QString eventCount(qint64 count, const QLocale &locale)
{
    if (count == 0)
        return u"No events"_s;
    if (count == 1)
        return u"1 event"_s;
    return locale.toString(count) + u" events"_s;
}

} // namespace kit::AgendaText
