/*
 * Checks how a set of weekday numbers, 1 for Sunday up to 7 for Saturday, splits time into runs of
 * counted days and the stretches between them. The finite moments are Paris wall-clock times in
 * March 2026, so phases and boundaries can be written as plain day numbers. After the phase itself
 * come the stored set, the progress through the weekdays, the coming boundaries and the time left
 * between two moments.
 */
#include "kit/widgets/sky/WeekendCountdown.h"

#include "tests/kit/widgets/sky/SkyTestCalendars.h"

#include <gtest/gtest.h>

using kit::WeekendCountdown;
using Phase = kit::WeekendCountdown::Phase;

namespace {

// March 2026 in Paris: Monday the 2nd to Sunday the 8th; summer time begins on Sunday the 29th.
kit::Date paris(int day, int hour = 0, int minute = 0)
{
    return skyTime("Europe/Paris", 2026, 3, day, hour, minute);
}

// The end is the first midnight that no longer counts: weekdays(2, 7, 9) began on Monday the 2nd
// and waits for a weekend from Saturday the 7th up to Monday the 9th at 00:00.
Phase weekdays(int since, int start, int end)
{
    return WeekendCountdown::Weekdays{paris(since), {paris(start), paris(end)}};
}

Phase weekend(int start, int end)
{
    return WeekendCountdown::Weekend{{paris(start), paris(end)}};
}

} // namespace

TEST(WeekendCountdownTest, PhasesOfWeekendSets)
{
    const WeekendCountdown standard;
    const WeekendCountdown sunday({1});
    const WeekendCountdown twoSingles({1, 4});
    // Only Friday, number 6, is left out, so the run wraps round the end of the week: Saturday the
    // 7th to Friday the 13th.
    const WeekendCountdown sixDays({1, 2, 3, 4, 5, 7});
    const struct {
        const char *what;
        // The temporaries of the last two rows bind to this reference through aggregate brace
        // initialisation, which keeps them alive as long as the array.
        const WeekendCountdown &countdown;
        kit::Date at;
        Phase phase;
    } rows[] = {
        {"Saturday", standard, paris(7, 10), weekend(7, 9)},
        {"Sunday night", standard, paris(8, 23, 59), weekend(7, 9)},
        {"Friday", standard, paris(6, 15), weekdays(2, 7, 9)},
        {"Monday midnight", standard, paris(2), weekdays(2, 7, 9)},
        {"summer time weekend", standard, paris(29, 12), weekend(28, 30)},
        {"Wednesday, Sunday only", sunday, paris(4, 12), weekdays(2, 8, 9)},
        {"Sunday, Sunday only", sunday, paris(8, 12), weekend(8, 9)},
        {"Monday, two single days", twoSingles, paris(2, 12), weekdays(2, 4, 5)},
        {"Thursday, two single days", twoSingles, paris(5, 12), weekdays(5, 8, 9)},
        {"Friday, six days", sixDays, paris(6, 12), weekdays(6, 7, 13)},
        {"Saturday, six days", sixDays, paris(7, 12), weekend(7, 13)},
        {"Tuesday, six days", sixDays, paris(10, 12), weekend(7, 13)},
        {"none", WeekendCountdown({}), paris(7), WeekendCountdown::Never{}},
        {"all", WeekendCountdown({1, 2, 3, 4, 5, 6, 7}), paris(4), WeekendCountdown::Always{}},
    };
    // A German week begins on Monday, yet 1 still means Sunday: the numbers do not shift with the
    // locale.
    const auto calendar = skyCalendar("Europe/Paris", "de_DE");
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(row.countdown.phase(row.at, *calendar), row.phase);
    }
    // The phase of a moment that is not finite is unknown, unless no day or every day counts.
    EXPECT_EQ(standard.phase(kit::Date{std::nan("")}, *calendar), std::nullopt);
    EXPECT_EQ(WeekendCountdown({}).phase(kit::Date{std::nan("")}, *calendar), Phase{WeekendCountdown::Never{}});
}

TEST(WeekendCountdownTest, KeepsOnlyWeekdayNumbers)
{
    EXPECT_EQ(WeekendCountdown({0, 1, 8, 7}).days(), (QList<int>{1, 7}));
    EXPECT_EQ(WeekendCountdown({0, 1, 8, 7}), WeekendCountdown());
    EXPECT_EQ(WeekendCountdown().days(), (QList<int>{1, 7}));
    // With nothing valid left the set stays empty; it does not fall back to the default pair.
    EXPECT_EQ(WeekendCountdown({-1, 0, 8, 99}).days(), QList<int>{});
}

TEST(WeekendCountdownTest, ProgressAndBoundaries)
{
    const auto calendar = skyCalendar("Europe/Paris");
    const WeekendCountdown standard;
    // The weekdays last five days from Monday 00:00, and Wednesday noon is 2.5 days in: 2.5 / 5 =
    // 0.5.
    EXPECT_EQ(standard.weekdayProgress(paris(4, 12), *calendar), 0.5);
    EXPECT_EQ(standard.weekdayProgress(paris(2), *calendar), 0.0);
    EXPECT_EQ(standard.weekdayProgress(paris(7, 12), *calendar), std::nullopt);
    EXPECT_EQ(standard.weekdayProgress(paris(8, 12), *calendar), std::nullopt);
    EXPECT_EQ(WeekendCountdown({}).weekdayProgress(paris(4), *calendar), std::nullopt);
    EXPECT_EQ(WeekendCountdown({1, 2, 3, 4, 5, 6, 7}).weekdayProgress(paris(4), *calendar), std::nullopt);

    EXPECT_EQ(standard.boundaries(paris(6, 15), 3, *calendar), (QList<kit::Date>{paris(7), paris(9), paris(14)}));
    // Boundaries lie strictly after the moment, so the start at the 7th itself is skipped and its
    // end comes first.
    EXPECT_EQ(standard.boundaries(paris(7), 1, *calendar), QList<kit::Date>{paris(9)});
    EXPECT_EQ(standard.boundaries(paris(7), 0, *calendar), QList<kit::Date>{});
    EXPECT_EQ(standard.boundaries(paris(7), -2, *calendar), QList<kit::Date>{});
    EXPECT_EQ(WeekendCountdown({}).boundaries(paris(7), 3, *calendar), QList<kit::Date>{});
    EXPECT_EQ(WeekendCountdown({1, 2, 3, 4, 5, 6, 7}).boundaries(paris(7), 3, *calendar), QList<kit::Date>{});
    // Across the change to summer time the boundaries stay at local midnight.
    EXPECT_EQ(standard.boundaries(paris(27, 9), 2, *calendar), (QList<kit::Date>{paris(28), paris(30)}));
    // One hour is skipped on the 29th; adding 48 hours to the 28th would land at 01:00 on the
    // 30th.
    EXPECT_EQ(paris(30).secondsSince(paris(28)), 47 * 3600);
}

TEST(WeekendCountdownTest, TimeLeft)
{
    const auto calendar = skyCalendar("Europe/Paris");
    using Remaining = WeekendCountdown::Remaining;
    const struct {
        kit::Date from;
        kit::Date to;
        // Days, hours and minutes, with a begun minute dropped: from 20:55:01 on the 4th to the
        // 7th it is 2 days, 3 hours and 4 minutes, the last 59 seconds being lost.
        Remaining left;
    } rows[] = {
        {paris(6, 15), paris(7), {0, 9, 0}},
        {paris(7), paris(7), {0, 0, 0}},
        {paris(7), paris(6), {0, 0, 0}},
        {paris(6, 23, 59).adding(1), paris(7), {0, 0, 0}},
        {paris(4, 20, 55).adding(1), paris(7), {2, 3, 4}},
        {paris(28, 12), paris(30), {1, 12, 0}}, // the 23-hour Sunday counts as one day
        {kit::Date{std::nan("")}, paris(7), {0, 0, 0}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(skyText(row.from, "Europe/Paris").toStdString());
        EXPECT_EQ(WeekendCountdown::remaining(row.from, row.to, *calendar), row.left);
    }
}
