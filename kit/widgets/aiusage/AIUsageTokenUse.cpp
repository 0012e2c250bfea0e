/*
 * Condenses a table of tokens per minute into window, week and day totals, and later brings such a
 * summary up to a given moment. `fromMinutes` does this in one pass that relies on the table's
 * ascending order. `current` works on a copy and only clears what has run out; it cannot recount,
 * because the table is not kept. Dates are compared as whole minutes, and both conversions and
 * sums stop at the 64-bit limits.
 */
#include "kit/widgets/aiusage/AIUsageTokenUse.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kit {

namespace {

constexpr qint64 largest = std::numeric_limits<qint64>::max();

// Overflow is answered with the largest value alone because the callers add positive counts to
// sums that start at zero, so a sum can only run over at the top.
qint64 saturatingAdd(qint64 sum, qint64 tokens)
{
    qint64 result = 0;
    return __builtin_add_overflow(sum, tokens, &result) ? largest : result;
}

} // namespace

std::optional<qint64> AIUsageTokenUse::minuteOf(Date date)
{
    const double minutes = std::trunc(date.unixSeconds() / 60.0);
    if (std::isnan(minutes))
        return std::nullopt;
    // 2^63 is exactly representable; anything at or past it saturates.
    if (minutes >= 9223372036854775808.0)
        return largest;
    // The lower bound itself fits in 64 bits, hence `<` here and `>=` above. Both tests must
    // precede the cast, which is undefined for a double out of range.
    if (minutes < -9223372036854775808.0)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(minutes);
}

Date AIUsageTokenUse::dateOfMinute(qint64 minute)
{
    return Date::fromUnixSeconds(static_cast<double>(minute) * 60.0);
}

AIUsageTokenUse AIUsageTokenUse::fromMinutes(const MinuteTable &minutes, Date weekStart, const LocalCalendar &calendar)
{
    AIUsageTokenUse use;
    use.weekStart = weekStart;
    // A week start that is not a number lets no minute into the week or its days.
    const qint64 weekMinute = minuteOf(weekStart).value_or(largest);

    // Entries 0 to 6 are the starts of the seven days and entry 7 the end of the last. They come
    // from the calendar instead of steps of 1440 minutes, so a day of 23 or 25 hours keeps its
    // real length.
    std::array<qint64, 8> bounds{};
    bounds.fill(largest);
    if (const std::optional<Date> firstDay = calendar.startOfDay(weekStart)) {
        for (std::size_t i = 0; i < bounds.size(); ++i) {
            const std::optional<Date> start = calendar.addingDays(*firstDay, static_cast<qint64>(i));
            if (const std::optional<qint64> minute = start ? minuteOf(*start) : std::nullopt)
                bounds[i] = *minute;
        }
    }

    std::optional<qint64> windowStartMinute;
    qint64 windowTokens = 0;
    qint64 lastMinute = 0;
    for (const auto &[minute, tokens] : minutes) {
        if (tokens <= 0)
            continue;
        // Only the week and day sums are held to the week. The window below follows earlier
        // minutes too, so one that began before the week started keeps its true beginning.
        if (minute >= weekMinute) {
            use.week = saturatingAdd(use.week, tokens);
            if (bounds[0] <= minute && minute < bounds[7]) {
                // Finds the first day start after the minute; the entry before it is the minute's
                // day. With starts 0, 1440 and 2880, minute 1440 finds entry 2 and so lands in day
                // 1. The range test above keeps the index from falling below 0.
                const auto after = std::upper_bound(bounds.begin(), bounds.begin() + 7, minute);
                auto &day = use.days[static_cast<std::size_t>(after - bounds.begin() - 1)];
                day = saturatingAdd(day, tokens);
            }
        }
        // A gap too wide for 64 bits is certainly longer than a window.
        qint64 gap = 0;
        // Uses at minutes 0, 299 and 300 make two windows: the first two share one, and 300 opens
        // the next. The length is measured from the window's first use, not from the previous use,
        // and each new window replaces the totals of the one before.
        if (!windowStartMinute || __builtin_sub_overflow(minute, *windowStartMinute, &gap) || gap >= windowMinutes) {
            windowStartMinute = minute;
            windowTokens = tokens;
        } else {
            windowTokens = saturatingAdd(windowTokens, tokens);
        }
        lastMinute = minute;
    }
    if (windowStartMinute) {
        use.windowStart = dateOfMinute(*windowStartMinute);
        use.window = windowTokens;
        use.lastUsed = dateOfMinute(lastMinute);
    }
    return use;
}

Date AIUsageTokenUse::weekStartFor(Date date, const LocalCalendar &calendar)
{
    if (const std::optional<Date> start = calendar.startOfWeek(date))
        return *start;
    return calendar.startOfDay(date).value_or(date);
}

double AIUsageTokenUse::countingHorizon(Date date, const LocalCalendar &calendar)
{
    return std::min(weekStartFor(date, calendar), date.adding(-86400)).unixSeconds();
}

std::optional<int> AIUsageTokenUse::dayIndex(Date date, Date weekStart, const LocalCalendar &calendar)
{
    const std::optional<qint64> days = calendar.daysBetween(weekStart, date);
    if (!days || *days < 0 || *days > 6)
        return std::nullopt;
    return static_cast<int>(*days);
}

std::optional<Date> AIUsageTokenUse::windowEnd() const
{
    if (!windowStart)
        return std::nullopt;
    return windowStart->adding(windowLength);
}

AIUsageTokenUse AIUsageTokenUse::current(Date now, const LocalCalendar &calendar) const
{
    AIUsageTokenUse use = *this;
    // A window opened at 08:00 is already over at 13:00 sharp. `lastUsed` stays, since it remains
    // true after the window has gone.
    if (const std::optional<Date> end = windowEnd(); end && *end <= now) {
        use.windowStart.reset();
        use.window = 0;
    }
    const Date nowWeek = weekStartFor(now, calendar);
    if (nowWeek.secondsSince(weekStart) > 172800) {
        use.weekStart = nowWeek;
        use.week = 0;
        use.days.fill(0);
    }
    return use;
}

qint64 AIUsageTokenUse::tokensOn(Date date, const LocalCalendar &calendar) const
{
    const std::optional<int> index = dayIndex(date, weekStart, calendar);
    return index ? days[static_cast<std::size_t>(*index)] : 0;
}

} // namespace kit
