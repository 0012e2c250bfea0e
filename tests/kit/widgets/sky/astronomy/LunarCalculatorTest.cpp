/*
 * Checks the Moon's rise, set and position for a place on Earth. day() takes a moment, finds the
 * local day around it in the given zone and reports that day's events, while position() answers
 * for the moment itself. scanDay() receives the course of the Moon as a function whose sign tells
 * up from down, so the tests can feed it made-up curves and count how often it asks. Values that
 * are not finite give no result, but finite ones, however odd, still do.
 */
#include "kit/widgets/sky/astronomy/LunarCalculator.h"

#include "tests/kit/widgets/sky/SkyTestCalendars.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace LunarCalculator = kit::LunarCalculator;

namespace {

constexpr double parisLatitude = 48.8566;
constexpr double parisLongitude = 2.3522;
// This far north the Moon can stay above or below the horizon for a whole day, which Paris does
// not offer.
constexpr double longyearbyenLatitude = 78.22;
constexpr double longyearbyenLongitude = 15.65;

} // namespace

TEST(LunarCalculatorTest, MoonriseAndMoonsetInParisToTheSecond)
{
    const auto paris = skyZone("Europe/Paris");
    const struct {
        int day;
        const char *rise;
        const char *set;
    } rows[] = {
        {12, "2026-12-12 11:20:39", "2026-12-12 19:52:44"},
        // The Moon sets in the morning and rises in the evening of the same day.
        {24, "2026-12-24 17:12:54", "2026-12-24 09:28:53"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.day);
        // The hour only serves to name the day: 15:00 lies after some of the expected events, and
        // these must be found all the same.
        const std::optional<kit::LunarDay> day =
            LunarCalculator::day(skyTime("Europe/Paris", 2026, 12, row.day, 15), *paris, parisLatitude, parisLongitude);
        ASSERT_TRUE(day);
        EXPECT_EQ(skyText(day->start, "Europe/Paris"), QStringLiteral("2026-12-%1 00:00:00").arg(row.day));
        ASSERT_TRUE(day->moonrise && day->moonset);
        EXPECT_EQ(skyText(*day->moonrise, "Europe/Paris"), QString::fromLatin1(row.rise));
        EXPECT_EQ(skyText(*day->moonset, "Europe/Paris"), QString::fromLatin1(row.set));
        EXPECT_FALSE(day->isUpAllDay);
        // A day with a rise or a set is neither up nor down throughout, so both answers are false.
        EXPECT_FALSE(day->isDownAllDay());
    }
}

TEST(LunarCalculatorTest, PolarDaysWithoutRiseOrSet)
{
    const auto zone = skyZone("Arctic/Longyearbyen");
    const struct {
        int day;
        // On the 12th the Moon is only days past new and stays below the horizon; on the 20th and
        // 27th, around the full moon of the 24th, it does not set.
        bool up;
    } rows[] = {{12, false}, {20, true}, {27, true}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.day);
        const std::optional<kit::LunarDay> day = LunarCalculator::day(
            skyTime("Arctic/Longyearbyen", 2026, 12, row.day, 12), *zone, longyearbyenLatitude, longyearbyenLongitude);
        ASSERT_TRUE(day);
        EXPECT_FALSE(day->moonrise);
        EXPECT_FALSE(day->moonset);
        EXPECT_EQ(day->isUpAllDay, row.up);
        // Without a crossing exactly one of the two holds, so the missing times alone do not tell
        // which.
        EXPECT_EQ(day->isDownAllDay(), !row.up);
    }
}

TEST(LunarCalculatorTest, PositionOverParis)
{
    const std::optional<kit::SkyPosition> position =
        LunarCalculator::position(utcTime(2026, 12, 12, 12, 0), parisLatitude, parisLongitude);
    ASSERT_TRUE(position);
    EXPECT_NEAR(position->altitude, 10.5, 0.05);
    // Azimuth runs clockwise from north. This is 13:00 in Paris, some 100 minutes after moonrise,
    // so the Moon is still short of due south at 180 degrees.
    EXPECT_NEAR(position->azimuth, 145.4, 0.05);
}

// The scan steps ten minutes at a time over the day it is given, whatever its length.
TEST(LunarCalculatorTest, ScanStepsByTenMinutesOverShortAndLongDays)
{
    const auto berlin = skyZone("Europe/Berlin");
    const struct {
        kit::Date moment;
        double hours;
        int steps;
    } rows[] = {
        {skyTime("Europe/Berlin", 2026, 3, 29, 12), 23, 138},
        {skyTime("Europe/Berlin", 2026, 10, 25, 12), 25, 150},
        {skyTime("Europe/Berlin", 2026, 6, 1, 12), 24, 144},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.hours);
        const std::optional<kit::LunarDay> real = LunarCalculator::day(row.moment, *berlin, 52.52, 13.4);
        ASSERT_TRUE(real);
        // The end is the next local midnight, not the start plus 24 hours: 23 hours when the
        // clocks go forward, 25 when they go back.
        EXPECT_EQ(real->end.secondsSince(real->start), row.hours * 3600);
        int calls = 0;
        const kit::LunarDay scanned = LunarCalculator::scanDay(real->start, real->end, [&](kit::Date) {
            ++calls;
            // A Moon that is always down offers no crossing, so the scan cannot stop early and has
            // to walk the whole day.
            return -1.0;
        });
        // One call for the start and one for each ten minutes: 23 hours make 1 + 138.
        EXPECT_EQ(calls, 1 + row.steps);
        EXPECT_TRUE(scanned.isDownAllDay());
    }
}

TEST(LunarCalculatorTest, ScanKeepsTheFirstCrossingOfEachKind)
{
    const kit::Date start = utcTime(2026, 1, 1);
    const kit::Date end = start.adding(86400);
    // Up from 03:00 to 06:00 and from 15:00 to 18:00, each exactly on a ten-minute mark:
    // a value of exactly 0 counts as up.
    const auto twoRises = [&](kit::Date t) {
        const double hour = t.secondsSince(start) / 3600.0;
        return (hour >= 3 && hour < 6) || (hour >= 15 && hour < 18) ? (hour == 3 ? 0.0 : 1.0) : -1.0;
    };
    int calls = 0;
    const kit::LunarDay day = LunarCalculator::scanDay(start, end, [&](kit::Date t) {
        ++calls;
        return twoRises(t);
    });
    ASSERT_TRUE(day.moonrise && day.moonset);
    EXPECT_NEAR(day.moonrise->secondsSince(start), 3 * 3600, 600.0 / 4096);
    // Halving a ten-minute step twelve times leaves 600 / 4096, about 0.15 seconds, which bounds
    // the error of each crossing.
    EXPECT_NEAR(day.moonset->secondsSince(start), 6 * 3600, 600.0 / 4096);
    // The scan stops once both are known: 36 steps to 06:00, twelve halvings per crossing.
    EXPECT_EQ(calls, 1 + 36 + 2 * 12);

    // With the start equal to the end there is no step to take, and the value at the start alone
    // decides: 0.5 is up.
    const kit::LunarDay empty = LunarCalculator::scanDay(start, start, [](kit::Date) { return 0.5; });
    EXPECT_TRUE(empty.isUpAllDay);
}

TEST(LunarCalculatorTest, UnusableInputGivesNothing)
{
    const auto paris = skyZone("Europe/Paris");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    EXPECT_FALSE(LunarCalculator::day(kit::Date{nan}, *paris, 48, 2));
    EXPECT_FALSE(LunarCalculator::day(kit::Date{infinity}, *paris, 48, 2));
    EXPECT_FALSE(LunarCalculator::day(utcTime(2026, 1, 1), *paris, nan, 2));
    EXPECT_FALSE(LunarCalculator::position(utcTime(2026, 1, 1), 48, infinity));
    // At and beyond the poles the scan still ends with a defined day.
    for (const double latitude : {90.0, -90.0, 120.0, -1e9}) {
        SCOPED_TRACE(latitude);
        // Latitudes beyond 90 degrees are not refused; only values that are not finite are.
        const std::optional<kit::LunarDay> day = LunarCalculator::day(utcTime(2026, 12, 20, 12), *paris, latitude, 0);
        ASSERT_TRUE(day);
        const std::optional<kit::SkyPosition> position = LunarCalculator::position(utcTime(2026, 12, 20), latitude, 0);
        ASSERT_TRUE(position);
        EXPECT_TRUE(std::isfinite(position->altitude));
    }
    for (const kit::Date moment : {utcTime(1, 1, 1), utcTime(9999, 12, 31)}) {
        const std::optional<kit::LunarDay> day = LunarCalculator::day(moment, *paris, 48, 2);
        ASSERT_TRUE(day);
        // At both ends of the years 1 to 9999 only the shape of the day is checked, not the times
        // of the events.
        EXPECT_GT(day->end, day->start);
    }
}
