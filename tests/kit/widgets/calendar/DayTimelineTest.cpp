/*
 * Samples a function of time along a range and checks that a moment is kept where its value
 * changes, then checks how coming midnights are listed. After the start, samples land on a grid
 * set by the step, and both the caller's limit and a fixed sample limit bound the work.
 */
#include "kit/widgets/calendar/DayTimeline.h"

#include "tests/kit/widgets/calendar/CalendarFixtures.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

const kit::LocalCalendar utc = calendarOf("en_US", "UTC");

kit::Date at(int hour, int minute, int second = 0)
{
    return clock(utc, QDate(2024, 3, 5), QTime(hour, minute, second));
}

int minuteOfHour(kit::Date date)
{
    return date.toDateTime().time().minute();
}

} // namespace

TEST(DayTimeline, ChangesOnTheGrid)
{
    using Moment = kit::DayTimeline::Moment<int>;
    // The start is kept although it lies off the grid; after it samples fall on full minutes, and
    // the end, 10:05, is left out.
    const auto moments = kit::DayTimeline::moments(at(10, 0, 30), at(10, 5), 60, 100, minuteOfHour);
    EXPECT_EQ(moments, (QList<Moment>{{at(10, 0, 30), 0}, {at(10, 1), 1}, {at(10, 2), 2}, {at(10, 3), 3}, {at(10, 4), 4}}));

    const auto constant = [](kit::Date) { return 7; };
    EXPECT_EQ(kit::DayTimeline::moments(at(10, 0, 30), at(10, 5), 60, 100, constant).size(), 1);
    int calls = 0;
    const auto counted = [&calls](kit::Date date) {
        ++calls;
        return minuteOfHour(date);
    };
    EXPECT_EQ(kit::DayTimeline::moments(at(10, 0, 30), at(11, 0), 60, 3, counted).size(), 3);
    // The function is not called again once the third moment is found, so the limit saves work as
    // well as results.
    EXPECT_EQ(calls, 3);
    for (const double step : {0.0, -1.0, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()})
        EXPECT_EQ(kit::DayTimeline::moments(at(10, 0), at(11, 0), step, 100, minuteOfHour).size(), 1) << step;
    EXPECT_EQ(kit::DayTimeline::moments(at(10, 0, 30), at(10, 0, 50), 60, 100, minuteOfHour).size(), 1);

    // A step too small to move a date on, over a whole day, ends at once; a tiny step that does
    // move stops after the sample limit.
    calls = 0;
    // Seconds of this size have gaps of roughly 1e-7 as doubles, so adding 1e-9 gives the same
    // date back and a loop waiting for the end would never finish.
    const auto tiny = kit::DayTimeline::moments(at(0, 0), at(23, 59), 1e-9, std::numeric_limits<qint64>::max(), counted);
    EXPECT_LE(calls, kit::DayTimeline::sampleLimit + 1);
    EXPECT_LE(tiny.size(), kit::DayTimeline::sampleLimit + 1);
    calls = 0;
    kit::DayTimeline::moments(kit::Date{0.5}, kit::Date{1e6}, 1e-6, std::numeric_limits<qint64>::max(), counted);
    EXPECT_EQ(calls, kit::DayTimeline::sampleLimit + 1);
}

TEST(DayTimeline, Midnights)
{
    const kit::LocalCalendar berlin = calendarOf("de_DE", "Europe/Berlin");
    EXPECT_EQ(kit::DayTimeline::midnights(clock(berlin, {2024, 3, 5}, {14, 0}), 2, berlin),
              (QList<kit::Date>{clock(berlin, {2024, 3, 6}, {0, 0}), clock(berlin, {2024, 3, 7}, {0, 0})}));
    // A moment that is already midnight is not listed: the next one comes first.
    EXPECT_EQ(kit::DayTimeline::midnights(clock(berlin, {2024, 3, 6}, {0, 0}), 1, berlin),
              QList<kit::Date>{clock(berlin, {2024, 3, 7}, {0, 0})});
    // 31 March has 23 hours, so adding 24 hours to its midnight would give 01:00 on 1 April.
    EXPECT_EQ(kit::DayTimeline::midnights(clock(berlin, {2024, 3, 30}, {12, 0}), 2, berlin)[1],
              clock(berlin, {2024, 4, 1}, {0, 0}));
    EXPECT_TRUE(kit::DayTimeline::midnights(clock(berlin, {2024, 3, 6}, {0, 0}), 0, berlin).isEmpty());
}
