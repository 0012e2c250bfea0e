/*
 * Turns a moment into progress through its year, month, week or day and checks the wording of
 * position and time left. Expected texts come from real day lengths in Berlin, where clock changes
 * make days of 23 and 25 hours. The two calendars share that zone and differ in the first day of
 * the week.
 */
#include "kit/widgets/calendar/CalendarProgress.h"

#include "tests/kit/widgets/calendar/CalendarFixtures.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using kit::CalendarProgress;
using Period = CalendarProgress::Period;

const kit::LocalCalendar gb = calendarOf("en_GB", "Europe/Berlin");
const kit::LocalCalendar us = calendarOf("en_US", "Europe/Berlin");

} // namespace

TEST(CalendarProgress, PositionsAndTimeLeft)
{
    // Positions count from one and include the unit under way: at 23:30 on the 25-hour day 24.5
    // hours have passed, so it is hour 25. Days left round down (19.5 reads 19), minutes round up
    // (90 seconds reads 2).
    const struct {
        const char *name;
        Period period;
        const kit::LocalCalendar *calendar;
        QDate day;
        QTime time;
        QString position;
        QString remaining;
    } rows[] = {
        {"last_day_of_the_year", Period::year, &gb, {2026, 12, 31}, {18, 0}, u"Day 365 of 365"_s, u"6 hours left"_s},
        {"mid_month", Period::month, &gb, {2026, 12, 12}, {12, 0}, u"Day 12 of 31"_s, u"19 days left"_s},
        {"sunday_in_monday_weeks", Period::week, &gb, {2026, 12, 13}, {12, 0}, u"Day 7 of 7"_s, u"12 hours left"_s},
        {"sunday_in_sunday_weeks", Period::week, &us, {2026, 12, 13}, {12, 0}, u"Day 1 of 7"_s, u"6 days left"_s},
        {"long_day_last_hour", Period::day, &gb, {2026, 10, 25}, {23, 30}, u"Hour 25 of 25"_s, u"30 minutes left"_s},
        {"short_day", Period::day, &gb, {2026, 3, 29}, {12, 0}, u"Hour 12 of 23"_s, u"12 hours left"_s},
        {"last_half_minute", Period::day, &gb, {2026, 12, 12}, {23, 59, 30}, u"Hour 24 of 24"_s, u"1 minute left"_s},
        {"last_ninety_seconds", Period::day, &gb, {2026, 12, 12}, {23, 58, 30}, u"Hour 24 of 24"_s, u"2 minutes left"_s},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const CalendarProgress progress = CalendarProgress::make(row.period, clock(*row.calendar, row.day, row.time), *row.calendar);
        EXPECT_EQ(progress.position(), row.position);
        EXPECT_EQ(progress.remainingText(), row.remaining);
        EXPECT_GE(progress.fraction, 0);
        EXPECT_LE(progress.fraction, 1);
    }
}

TEST(CalendarProgress, NamesAndPercents)
{
    const QList<CalendarProgress> all = CalendarProgress::all(clock(gb, {2026, 12, 12}, {12, 0}), gb);
    ASSERT_EQ(all.size(), 4);
    EXPECT_EQ(all[0].name, u"2026"_s);
    EXPECT_EQ(all[1].name, u"December"_s);
    EXPECT_EQ(all[2].name, u"Week 50"_s);
    EXPECT_EQ(all[3].name, u"Today"_s);
    // 11.5 of 31 days have passed, about 37.1 percent, which is cut to a whole number.
    EXPECT_EQ(all[1].summary(), u"December is 37% complete"_s);
    EXPECT_EQ(all[3].percent(), 50);
    EXPECT_EQ(kit::enumTitle(Period::week), u"Week"_s);

    const CalendarProgress start = CalendarProgress::make(Period::month, clock(gb, {2026, 12, 1}, {0, 0}), gb);
    EXPECT_EQ(start.fraction, 0);
    EXPECT_EQ(start.percent(), 0);
    const CalendarProgress nearlyOver = CalendarProgress::make(Period::day, clock(gb, {2026, 12, 1}, {23, 59, 59}), gb);
    // 86399 of 86400 seconds is more than 99.99 percent, yet rounding down keeps 100 for a period
    // that is over.
    EXPECT_EQ(nearlyOver.percent(), 99);
    EXPECT_EQ((CalendarProgress{.fraction = 0.999}.percent()), 99);
    EXPECT_EQ((CalendarProgress{.fraction = 1}.percent()), 100);
    // A moment no calendar can place still gives defined figures.
    const CalendarProgress nowhere = CalendarProgress::make(Period::year, kit::Date{std::numeric_limits<double>::quiet_NaN()}, gb);
    // NaN compares false with every number, so it can slip past a plain range check; the fraction
    // must still come out as 0 and the text keep its one-minute minimum.
    EXPECT_EQ(nowhere.fraction, 0);
    EXPECT_EQ(nowhere.remainingText(), u"1 minute left"_s);
}
