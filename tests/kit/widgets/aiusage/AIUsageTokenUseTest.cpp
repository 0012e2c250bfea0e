/*
 * Checks how token counts by minute become a usage summary: the five-hour window, the week's
 * total, its seven day totals and the last use. Tables feed fromMinutes a week start and a
 * calendar, and the result is compared with figures worked out by hand. Other tests take a summary
 * on to dayIndex and tokensOn, which find a date's day, and to current, which drops what has ended
 * by a given moment. The calendars are pinned, so results do not depend on the machine's locale or
 * time zone.
 */
#include "kit/widgets/aiusage/AIUsageTokenUse.h"

#include "tests/kit/widgets/aiusage/PinnedCalendars.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using kit::AIUsageTokenUse;

// Weeks start on Monday here and a day has 1440 minutes, so the tests can count days by plain
// arithmetic.
const kit::LocalCalendar utcWeeks = pinnedCalendar("en_GB", "UTC");

struct WindowRow {
    const char *name;
    // Tokens by minute, with minute 0 at the start of 1970 in UTC.
    AIUsageTokenUse::MinuteTable minutes;
    std::optional<qint64> windowStart;
    qint64 window;
    std::optional<qint64> lastUsed;
};

// A window covers 300 minutes from its first use. In the second row 100 opens one that runs to
// 399, so 450 opens the next, and 700 is only 250 minutes later: 7 + 1 = 8. Zero and negative
// counts add nothing and do not move the last use. The last row's minutes lie further apart than a
// qint64 can hold, so their plain difference would overflow.
const WindowRow windowRows[] = {
    {"empty", {}, std::nullopt, 0, std::nullopt},
    {"three_uses_two_windows", {{100, 5}, {450, 7}, {700, 1}}, 450, 8, 700},
    {"last_minute_of_a_window", {{100, 5}, {399, 7}}, 100, 12, 399},
    {"first_minute_after_a_window", {{100, 5}, {400, 7}}, 400, 7, 400},
    {"no_and_negative_tokens_pass", {{100, 5}, {200, 0}, {300, -3}}, 100, 5, 100},
    {"negative_minutes", {{-1000, 2}, {-900, 3}}, -1000, 5, -900},
    {"far_apart_minutes",
     {{std::numeric_limits<qint64>::min(), 1}, {std::numeric_limits<qint64>::max(), 2}},
     std::numeric_limits<qint64>::max(),
     2,
     std::numeric_limits<qint64>::max()},
};

} // namespace

// Windows open at the first use after the previous one ran out, not at fixed times of day.
TEST(AIUsageTokenUse, WindowsOpenAtTheFirstUseAfterTheLast)
{
    const kit::Date weekStart = utc(1970, 1, 1);
    for (const WindowRow &row : windowRows) {
        SCOPED_TRACE(row.name);
        const AIUsageTokenUse use = AIUsageTokenUse::fromMinutes(row.minutes, weekStart, utcWeeks);
        EXPECT_EQ(use.windowStart, row.windowStart ? std::optional(AIUsageTokenUse::dateOfMinute(*row.windowStart))
                                                   : std::nullopt);
        EXPECT_EQ(use.window, row.window);
        EXPECT_EQ(use.lastUsed,
                  row.lastUsed ? std::optional(AIUsageTokenUse::dateOfMinute(*row.lastUsed)) : std::nullopt);
        // The start comes back as given, even for an empty table and though 1 January 1970 was a
        // Thursday, not this calendar's first weekday.
        EXPECT_EQ(use.weekStart, weekStart);
    }
}

TEST(AIUsageTokenUse, OnlyUsesFromTheWeekStartCountTowardTheWeekAndItsDays)
{
    const kit::Date weekStart = utc(2024, 5, 6); // a Monday
    const qint64 startMinute = *AIUsageTokenUse::minuteOf(weekStart);
    // 23:30 on the Sunday before, counted 20 minutes into the new week.
    const AIUsageTokenUse before = AIUsageTokenUse::fromMinutes({{startMinute - 30, 9}}, weekStart, utcWeeks);
    EXPECT_EQ(before.week, 0);
    EXPECT_EQ(before.days, (std::array<qint64, 7>{}));
    EXPECT_EQ(before.window, 9);
    // At 00:20 on Monday the window opened at 23:30 is 50 minutes old, so it outlives the change
    // of week.
    EXPECT_TRUE(before.current(weekStart.adding(20 * 60), utcWeeks).windowStart.has_value());

    // A use a week or more after the start counts for the week but for no day.
    const AIUsageTokenUse spread = AIUsageTokenUse::fromMinutes(
        {{startMinute, 1}, {startMinute + 6 * 1440 + 1439, 2}, {startMinute + 7 * 1440, 4}}, weekStart, utcWeeks);
    // 1 + 2 + 4: the first minute of day 0, the last of day 6 and the first of an eighth day,
    // which has no slot in days.
    EXPECT_EQ(spread.week, 7);
    EXPECT_EQ(spread.days, (std::array<qint64, 7>{1, 0, 0, 0, 0, 0, 2}));
}

TEST(AIUsageTokenUse, SumsStayAtTheLargestNumber)
{
    const qint64 largest = std::numeric_limits<qint64>::max();
    // The first two counts together already pass the qint64 range, so the sum must stop at the
    // largest value, and adding 5 must leave it there instead of wrapping to a negative number.
    const AIUsageTokenUse use =
        AIUsageTokenUse::fromMinutes({{10, largest - 1}, {11, largest}, {12, 5}}, utc(1970, 1, 1), utcWeeks);
    EXPECT_EQ(use.week, largest);
    EXPECT_EQ(use.window, largest);
    EXPECT_EQ(use.days[0], largest);
}

namespace {

// One use, given in local time, and the day it must fall on. Dividing elapsed time by 24 hours
// would go wrong: 23:30 in Berlin on 27 October is 168.5 hours after Monday's midnight and would
// give day 7 instead of 6, while 00:30 in New York on 11 March is 23.5 hours after Sunday's
// midnight and would give day 0 instead of 1.
struct DayRow {
    const char *name;
    const char *locale;
    const char *zone;
    QDate weekStartDay;
    QDate useDay;
    QTime useTime;
    // Counted from 0 at the week start; empty when the use lies past the seventh day.
    std::optional<int> day;
};

// The last hour of the long and the short day of both zones' changes falls on its own day.
const DayRow dayRows[] = {
    {"berlin_spring_last_hour", "en_GB", "Europe/Berlin", {2024, 3, 25}, {2024, 3, 31}, {23, 30}, 6},
    {"berlin_spring_after_change", "en_GB", "Europe/Berlin", {2024, 3, 25}, {2024, 3, 31}, {3, 0}, 6},
    {"berlin_spring_day_before", "en_GB", "Europe/Berlin", {2024, 3, 25}, {2024, 3, 30}, {23, 59}, 5},
    {"berlin_autumn_last_hour", "en_GB", "Europe/Berlin", {2024, 10, 21}, {2024, 10, 27}, {23, 30}, 6},
    {"berlin_autumn_first_hour", "en_GB", "Europe/Berlin", {2024, 10, 21}, {2024, 10, 27}, {0, 30}, 6},
    {"new_york_spring_last_hour", "en_US", "America/New_York", {2024, 3, 10}, {2024, 3, 10}, {23, 30}, 0},
    {"new_york_spring_next_day", "en_US", "America/New_York", {2024, 3, 10}, {2024, 3, 11}, {0, 30}, 1},
    {"new_york_autumn_last_hour", "en_US", "America/New_York", {2024, 11, 3}, {2024, 11, 3}, {23, 30}, 0},
    {"new_york_autumn_week_end", "en_US", "America/New_York", {2024, 11, 3}, {2024, 11, 9}, {23, 59}, 6},
    {"new_york_next_week", "en_US", "America/New_York", {2024, 11, 3}, {2024, 11, 10}, {0, 0}, std::nullopt},
};

} // namespace

TEST(AIUsageTokenUse, UsesFallOnTheDayTheCalendarShowsAcrossSummerTime)
{
    for (const DayRow &row : dayRows) {
        SCOPED_TRACE(row.name);
        const kit::LocalCalendar calendar = pinnedCalendar(row.locale, row.zone);
        const kit::Date weekStart = localTime(calendar, row.weekStartDay, QTime(0, 0));
        const kit::Date use = localTime(calendar, row.useDay, row.useTime);
        EXPECT_EQ(AIUsageTokenUse::weekStartFor(weekStart.adding(3600), calendar), weekStart);

        const AIUsageTokenUse summary =
            AIUsageTokenUse::fromMinutes({{*AIUsageTokenUse::minuteOf(use), 3}}, weekStart, calendar);
        std::array<qint64, 7> days{};
        if (row.day)
            days[static_cast<std::size_t>(*row.day)] = 3;
        EXPECT_EQ(summary.days, days);
        // fromMinutes, dayIndex and tokensOn must agree on where a local day ends, or a total
        // would be stored under one day and looked up under another.
        EXPECT_EQ(AIUsageTokenUse::dayIndex(use, weekStart, calendar), row.day);
        EXPECT_EQ(summary.tokensOn(use, calendar), row.day ? 3 : 0);
    }
}

TEST(AIUsageTokenUse, WeeksStartOnTheLocalesFirstWeekday)
{
    const kit::Date wednesday = utc(2024, 5, 8, 15);
    EXPECT_EQ(AIUsageTokenUse::weekStartFor(wednesday, pinnedCalendar("en_US", "UTC")), utc(2024, 5, 5));
    EXPECT_EQ(AIUsageTokenUse::weekStartFor(wednesday, pinnedCalendar("en_GB", "UTC")), utc(2024, 5, 6));
    // Monday's midnight in Berlin is 22:00 UTC on Sunday, as summer time there is two hours ahead.
    EXPECT_EQ(AIUsageTokenUse::weekStartFor(wednesday, pinnedCalendar("de_DE", "Europe/Berlin")),
              utc(2024, 5, 5, 22));
    // Early in a week the horizon is the day before; late in it, the week's start.
    EXPECT_EQ(AIUsageTokenUse::countingHorizon(utc(2024, 5, 6, 1), utcWeeks), utc(2024, 5, 5, 1).unixSeconds());
    // The earlier of the two moments wins: a day before Wednesday 15:00 is Tuesday 15:00, which is
    // later than Monday's midnight.
    EXPECT_EQ(AIUsageTokenUse::countingHorizon(wednesday, utcWeeks), utc(2024, 5, 6).unixSeconds());
}

TEST(AIUsageTokenUse, DayIndexCoversSevenDaysOnly)
{
    const kit::Date weekStart = utc(2024, 5, 6);
    const AIUsageTokenUse use{.weekStart = weekStart, .days = {1, 2, 3, 4, 5, 6, 7}};
    EXPECT_EQ(AIUsageTokenUse::dayIndex(weekStart.adding(-1), weekStart, utcWeeks), std::nullopt);
    EXPECT_EQ(AIUsageTokenUse::dayIndex(weekStart.adding(7 * 86400 - 1), weekStart, utcWeeks), 6);
    EXPECT_EQ(AIUsageTokenUse::dayIndex(weekStart.adding(7 * 86400), weekStart, utcWeeks), std::nullopt);
    EXPECT_EQ(use.tokensOn(weekStart.adding(-1), utcWeeks), 0);
    EXPECT_EQ(use.tokensOn(weekStart.adding(7 * 86400 - 1), utcWeeks), 7);
    // A date that is not a number falls on no day, so it has no tokens.
    EXPECT_EQ(use.tokensOn(kit::Date{std::numeric_limits<double>::quiet_NaN()}, utcWeeks), 0);
    // A new use holds seven empty days.
    EXPECT_EQ(AIUsageTokenUse{}.days, (std::array<qint64, 7>{}));
}

TEST(AIUsageTokenUse, CurrentDropsEndedWindowsAndOldWeeks)
{
    const kit::Date weekStart = utc(2024, 5, 6);
    const AIUsageTokenUse use{.windowStart = utc(2024, 5, 7, 10),
                              .window = 5,
                              .weekStart = weekStart,
                              .week = 9,
                              .days = {0, 9},
                              .lastUsed = utc(2024, 5, 7, 10)};
    // The window opened at 10:00 and ends at 15:00 sharp. At 14:59:59 the summary is unchanged;
    // one second later only the window goes, while the week and the last use stay.
    const AIUsageTokenUse oneSecondEarly = use.current(utc(2024, 5, 7, 14, 59, 59), utcWeeks);
    EXPECT_EQ(oneSecondEarly, use);
    const AIUsageTokenUse ended = use.current(utc(2024, 5, 7, 15), utcWeeks);
    EXPECT_EQ(ended.windowStart, std::nullopt);
    EXPECT_EQ(ended.window, 0);
    EXPECT_EQ(ended.week, 9);
    EXPECT_EQ(ended.lastUsed, use.lastUsed);

    const AIUsageTokenUse nextWeek = use.current(utc(2024, 5, 14, 12), utcWeeks);
    EXPECT_EQ(nextWeek.weekStart, utc(2024, 5, 13));
    EXPECT_EQ(nextWeek.week, 0);
    EXPECT_EQ(nextWeek.days, (std::array<qint64, 7>{}));
    // A user who moves the first weekday by a day keeps the week's figures.
    const AIUsageTokenUse sundayWeeks = use.current(utc(2024, 5, 8, 12), pinnedCalendar("en_US", "UTC"));
    // With Sunday weeks the start would be 5 May, one day before the stored 6 May. The stored
    // start and total are kept rather than dropped as an old week.
    EXPECT_EQ(sundayWeeks.week, 9);
    EXPECT_EQ(sundayWeeks.weekStart, weekStart);
}
