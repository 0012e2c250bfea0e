#include "core/texts/VaviPanelText.h"

#include "core/texts/DateSkeleton.h"
#include "core/analysis/search/DayBounds.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace vavi::VaviPanelText {

namespace {

// A pause whose end lies a year or more away lasts until the user resumes; "pause until
// resumed" stores such a far date.
constexpr double openPauseSeconds = 31'536'000;

// Whole minutes until `end`, rounded up and at least one. Bounded so that no interval, however
// far or unreadable, is converted out of the integer range.
qint64 minutesLeft(kit::Date end, kit::Date now)
{
    const double minutes = std::ceil(end.secondsSince(now) / 60.0);
    if (!(minutes >= 1))
        return 1;
    return static_cast<qint64>(std::min(minutes, 1.0e15));
}

// The hour with the locale's day-period marker, and the minute: "9:41 AM", "09:41".
QString timeOfDay(kit::Date date, const Calendar &calendar, const QLocale &locale)
{
    return dateSkeletonText(date, u"jm", locale, calendar.timeZone);
}

// Whole units of an elapsed time, bounded like `minutesLeft`.
qint64 wholeUnits(double seconds, double unit)
{
    return static_cast<qint64>(std::clamp(std::trunc(seconds / unit), 0.0, 1.0e15));
}

bool isOpenPause(std::optional<kit::Date> until, kit::Date now)
{
    if (!until)
        return true;
    const double left = until->secondsSince(now);
    // An end that is not a number cannot be counted down.
    return std::isnan(left) || left >= openPauseSeconds;
}

} // namespace

QString detailLine(const VaviItem &item, std::optional<VaviCodeLanguage> language, kit::Date now,
                   const Calendar &calendar, const QLocale &locale)
{
    QStringList parts = detailParts(item, language);
    if (item.isSensitive && item.expiresAt)
        parts.append(forgetsText(*item.expiresAt, now));
    else
        parts.append(relativeTime(item.date, now, calendar, locale));
    return parts.join(factSeparator);
}

kit::Date detailLineChanges(const VaviItem &item, kit::Date now, const Calendar &calendar)
{
    // A day lasts 23 to 25 hours, so a day and a half after today's start is always tomorrow.
    const std::optional<kit::Date> today = calendar.startOfDay(now);
    const std::optional<kit::Date> tomorrow = today ? calendar.startOfDay(today->adding(36 * 3600)) : std::nullopt;
    if (!tomorrow || !(*tomorrow > now))
        return now;
    const auto sooner = [&](double seconds) {
        return std::isfinite(seconds) ? std::min(*tomorrow, now.adding(std::max(seconds, 0.0))) : now;
    };
    if (item.isSensitive && item.expiresAt) {
        // The minutes left are rounded up, so they drop as the time left passes a whole minute.
        const double left = item.expiresAt->secondsSince(now);
        if (!(left > 0))
            return *tomorrow;
        const double pastMinute = std::fmod(left, 60.0);
        return sooner(pastMinute > 0 ? pastMinute : 60);
    }
    if (!(item.date >= *today))
        return *tomorrow;
    // "Just now" and the minutes count whole minutes from the date, the hours whole hours; a
    // date a little ahead of the clock is "Just now" until a minute after it.
    const double elapsed = std::max(now.secondsSince(item.date), 0.0);
    const double unit = elapsed < 3600 ? 60 : 3600;
    return sooner((std::floor(elapsed / unit) + 1) * unit - now.secondsSince(item.date));
}

QString relativeTime(kit::Date date, kit::Date now, const Calendar &calendar, const QLocale &locale)
{
    const DayBounds bounds = DayBounds::around(now, calendar);
    if (bounds.isToday(date)) {
        const double elapsed = now.secondsSince(date);
        // A date a little ahead of the clock is "Just now" too.
        if (!(elapsed >= 60))
            return u"Just now"_s;
        if (elapsed < 3600)
            return QString::number(wholeUnits(elapsed, 60)) + u" min ago"_s;
        return QString::number(wholeUnits(elapsed, 3600)) + u" h ago"_s;
    }
    // Yesterday's rows sit under the "Yesterday" header, so the time alone is enough.
    if (bounds.isSinceYesterday(date))
        return timeOfDay(date, calendar, locale);
    if (bounds.isWithinWeek(date))
        return dateSkeletonText(date, u"E", locale, calendar.timeZone);
    return dateSkeletonText(date, u"dMMM", locale, calendar.timeZone);
}

QString dateText(kit::Date date, kit::Date now, const Calendar &calendar, const QLocale &locale)
{
    const DayBounds bounds = DayBounds::around(now, calendar);
    const QString time = timeOfDay(date, calendar, locale);
    if (bounds.isToday(date))
        return u"Today, "_s + time;
    if (bounds.isSinceYesterday(date))
        return u"Yesterday, "_s + time;
    return dateSkeletonText(date, u"EdMMM", locale, calendar.timeZone) + u", "_s + time;
}

QString forgetsText(kit::Date expiresAt, kit::Date now)
{
    const qint64 minutes = minutesLeft(expiresAt, now);
    if (minutes >= 60)
        return u"forgets in "_s + QString::number(minutes / 60) + u" h"_s;
    return u"forgets in "_s + QString::number(minutes) + u" min"_s;
}

QString pausedText(std::optional<kit::Date> until, kit::Date now)
{
    if (isOpenPause(until, now))
        return u"Paused"_s;
    const qint64 minutes = minutesLeft(*until, now);
    if (minutes >= 120)
        return u"Paused · "_s + QString::number(minutes / 60) + u" h"_s;
    return u"Paused · "_s + QString::number(minutes) + u" min"_s;
}

QString pausedMessage(std::optional<kit::Date> until, kit::Date now, const Calendar &calendar, const QLocale &locale)
{
    if (isOpenPause(until, now))
        return u"New copies aren’t saved until you resume. Everything already here still pastes."_s;
    const std::optional<kit::Date> today = calendar.startOfDay(now);
    const std::optional<kit::Date> endDay = calendar.startOfDay(*until);
    const bool sameDay = today && endDay && *today == *endDay;
    const QString end = dateSkeletonText(*until, sameDay ? u"jm" : u"EEEEjm", locale, calendar.timeZone);
    return u"New copies aren’t saved until "_s + end + u". Everything already here still pastes."_s;
}

} // namespace vavi::VaviPanelText
