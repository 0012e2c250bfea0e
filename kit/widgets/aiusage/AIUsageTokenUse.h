#pragma once

#include "kit/foundation/Date.h"
#include "kit/foundation/LocalCalendar.h"

#include <QtGlobal>

#include <array>
#include <map>
#include <optional>

namespace kit {

// The tokens a tool spent: in its latest five-hour usage window, in the current week and on
// each day of that week, and when it last spent any. Every token counter ends a count with a
// table of tokens per minute and turns it into this one summary. Days and weeks are those of
// the calendar passed in, which callers read anew at every call.
struct AIUsageTokenUse {
    // Tokens per minute; a minute is whole minutes since 1970-01-01 00:00 UTC.
    using MinuteTable = std::map<qint64, qint64>;

    // Five hours: a window opens at the first use after the previous one has run out.
    static constexpr double windowLength = 18000;
    static constexpr qint64 windowMinutes = 300;

    // The start of the latest window, on a whole minute; none when nothing was counted and
    // once `current` finds the window over.
    std::optional<Date> windowStart;
    qint64 window = 0;
    Date weekStart;
    qint64 week = 0;
    // Entry 0 is the day `weekStart` falls on, entry 6 the sixth day after it.
    std::array<qint64, 7> days{};
    // The latest minute in which tokens were used.
    std::optional<Date> lastUsed;

    // The summary of a minute table for the week starting at `weekStart`. Minutes with no or
    // negative tokens are passed over; sums that would pass the largest 64-bit number stay at it.
    static AIUsageTokenUse fromMinutes(const MinuteTable &minutes, Date weekStart,
                                       const LocalCalendar &calendar = LocalCalendar::current());

    // The first instant of the week holding `date`, from the calendar's first weekday; the start
    // of the date's day when the calendar gives no week, and the date itself when not even that.
    static Date weekStartFor(Date date, const LocalCalendar &calendar = LocalCalendar::current());
    // How far back a count must reach, in seconds since 1970: the week's start or a day before
    // `date`, whichever is earlier, so a count covers the whole week and the last 24 hours.
    static double countingHorizon(Date date, const LocalCalendar &calendar = LocalCalendar::current());
    // Calendar days from the day of `weekStart` to the day of `date`, only when that is 0 to 6.
    static std::optional<int> dayIndex(Date date, Date weekStart, const LocalCalendar &calendar = LocalCalendar::current());

    // The minute a date falls in (truncated toward zero), saturating beyond 64 bits; nothing
    // for a date that is not a number.
    static std::optional<qint64> minuteOf(Date date);
    static Date dateOfMinute(qint64 minute);

    std::optional<Date> windowEnd() const;
    bool isEmpty() const { return week == 0 && window == 0; }

    // This use brought up to `now`: a window that has run out is dropped, and a week more than
    // two days older than the week of `now` starts over empty (a change of the first weekday
    // moves the week start by a day and keeps the figures).
    AIUsageTokenUse current(Date now, const LocalCalendar &calendar = LocalCalendar::current()) const;
    // The tokens of the day holding `date`; 0 outside the week.
    qint64 tokensOn(Date date, const LocalCalendar &calendar = LocalCalendar::current()) const;

    friend bool operator==(const AIUsageTokenUse &, const AIUsageTokenUse &) = default;
};

} // namespace kit
