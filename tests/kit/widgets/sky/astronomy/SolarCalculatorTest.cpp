/*
 * Holds the sun calculations, and the texts made from them, to known numbers. A day is asked for
 * with a moment, a place and a time zone, and comes back as an optional value: its kind, start,
 * end and solar noon, plus sunrise and sunset where the sun crosses the horizon. The tests go from
 * ordinary days to polar ones, then to the pieces underneath: refraction, position and signed
 * azimuth. The last one feeds seconds, the unit daylight() returns, to the text functions.
 */
#include "kit/widgets/sky/astronomy/SolarCalculator.h"

#include "kit/widgets/sky/astronomy/DaylightText.h"

#include "tests/kit/widgets/sky/SkyTestCalendars.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace SolarCalculator = kit::SolarCalculator;
using Kind = kit::SolarDay::Kind;

namespace {

// North of the Arctic Circle at about 66.6 degrees, so this one place has a polar day in June and
// a polar night in December.
constexpr double tromsoLatitude = 69.65;
constexpr double tromsoLongitude = 18.96;

// Local noon stands for the whole date: it is far from both midnights, so a clock change cannot
// carry the moment into a neighbouring day.
std::optional<kit::SolarDay> solarDay(const char *zone, int year, int month, int day, double latitude, double longitude)
{
    return SolarCalculator::day(skyTime(zone, year, month, day, 12), latitude, longitude, *skyZone(zone));
}

} // namespace

// Published times for London on the June solstice of 2026: sunrise 04:43, sunset 21:21 BST.
TEST(SolarCalculatorTest, SolsticeInLondonWithinAMinute)
{
    const std::optional<kit::SolarDay> day = solarDay("Europe/London", 2026, 6, 21, 51.5074, -0.1278);
    ASSERT_TRUE(day && day->sunrise && day->sunset);
    EXPECT_EQ(day->kind, Kind::normal);
    // The published time names only a minute, so its middle is the target: 04:42:30 to 04:44:30
    // passes.
    EXPECT_NEAR(day->sunrise->secondsSince(skyTime("Europe/London", 2026, 6, 21, 4, 43, 30)), 0, 60);
    EXPECT_NEAR(day->sunset->secondsSince(skyTime("Europe/London", 2026, 6, 21, 21, 21, 30)), 0, 60);
    // Noon is 13:00 by British Summer Time. London's 0.13 degrees west add half a minute, and in
    // late June the sun runs almost two minutes behind the clock.
    EXPECT_NEAR(day->solarNoon.secondsSince(skyTime("Europe/London", 2026, 6, 21, 13, 2)), 0, 60);
}

TEST(SolarCalculatorTest, EquatorHasTwelveHourDays)
{
    // Equinoxes and solstices, where the sun's declination is near zero or at its extremes. The
    // band below accepts 12h 3m to 12h 11m.
    for (const int month : {3, 6, 9, 12}) {
        SCOPED_TRACE(month);
        const std::optional<kit::SolarDay> day = solarDay("UTC", 2026, month, 21, 0, 0);
        ASSERT_TRUE(day);
        EXPECT_EQ(day->kind, Kind::normal);
        // Refraction and the sun's radius add a few minutes to the twelve hours.
        EXPECT_NEAR(day->daylight(), 12 * 3600 + 7 * 60, 4 * 60);
    }
}

TEST(SolarCalculatorTest, PolarDayAndNightInBothHemispheres)
{
    const struct {
        const char *zone;
        double latitude;
        double longitude;
        int month;
        Kind kind;
    } rows[] = {
        {"Europe/Oslo", tromsoLatitude, tromsoLongitude, 6, Kind::polarDay},
        {"Europe/Oslo", tromsoLatitude, tromsoLongitude, 12, Kind::polarNight},
        {"Antarctica/McMurdo", -77.85, 166.67, 12, Kind::polarDay},
        {"Antarctica/McMurdo", -77.85, 166.67, 6, Kind::polarNight},
        {"UTC", 90, 0, 6, Kind::polarDay},
        {"UTC", -90, 0, 6, Kind::polarNight},
        {"UTC", 135, 0, 6, Kind::polarDay}, // beyond the pole counts as the pole
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.latitude);
        SCOPED_TRACE(row.month);
        const std::optional<kit::SolarDay> day = solarDay(row.zone, 2026, row.month, 21, row.latitude, row.longitude);
        ASSERT_TRUE(day);
        EXPECT_EQ(day->kind, row.kind);
        EXPECT_FALSE(day->sunrise);
        EXPECT_FALSE(day->sunset);
        // A polar day's light is the day's own length, taken from its start and end and not from a
        // fixed 86400 seconds; a polar night has exactly none.
        EXPECT_EQ(day->daylight(), row.kind == Kind::polarDay ? day->end.secondsSince(day->start) : 0.0);
    }
}

TEST(SolarCalculatorTest, OneLocalDayGivesOneValue)
{
    const auto paris = skyZone("Europe/Paris");
    // One second after midnight and one second before the next, on either side of the clock
    // change. Equal results mean that the day follows from the local date alone.
    const std::optional<kit::SolarDay> early =
        SolarCalculator::day(skyTime("Europe/Paris", 2026, 3, 29, 0, 0, 1), 48.8566, 2.3522, *paris);
    const std::optional<kit::SolarDay> late =
        SolarCalculator::day(skyTime("Europe/Paris", 2026, 3, 29, 23, 59, 59), 48.8566, 2.3522, *paris);
    ASSERT_TRUE(early && late);
    EXPECT_EQ(*early, *late);
    // The clock goes forward that night: a 23-hour day.
    EXPECT_EQ(early->end.secondsSince(early->start), 23 * 3600);

    // The same meridian written either way gives the same times.
    const std::optional<kit::SolarDay> east = solarDay("UTC", 2026, 5, 1, -17, 179.99999);
    // -180.00001 + 360 = 179.99999. Without bringing both to one range, the two noons could come
    // out 24 hours apart.
    const std::optional<kit::SolarDay> west = solarDay("UTC", 2026, 5, 1, -17, -180.00001);
    ASSERT_TRUE(east && west && east->sunrise && west->sunrise);
    EXPECT_NEAR(east->sunrise->secondsSince(*west->sunrise), 0, 0.01);
    EXPECT_NEAR(east->solarNoon.secondsSince(west->solarNoon), 0, 0.01);
}

// Next to the polar day one refinement finds no crossing. The day stays normal, and the sun
// shines from sunrise to the day's end (or from its start to sunset): 23 hours or so, not 0.
TEST(SolarCalculatorTest, DaysNextToThePolarDayCountTheirLight)
{
    const struct {
        int month;
        int day;
        Kind kind;
        bool sunrise;
        bool sunset;
        double least;
    } rows[] = {
        // Sunrise at 01:08, and the sun is still up at midnight.
        {5, 17, Kind::normal, true, false, 22.8 * 3600},
        {5, 18, Kind::polarDay, false, false, 24 * 3600},
        // The refined sunset falls after the day's end: the whole day is light.
        {7, 25, Kind::normal, false, true, 24 * 3600},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.day);
        const std::optional<kit::SolarDay> day =
            solarDay("Europe/Oslo", 2024, row.month, row.day, tromsoLatitude, tromsoLongitude);
        ASSERT_TRUE(day);
        EXPECT_EQ(day->kind, row.kind);
        EXPECT_EQ(day->sunrise.has_value(), row.sunrise);
        EXPECT_EQ(day->sunset.has_value(), row.sunset);
        // Together the two bounds pin the last two rows to exactly 24 hours. The first row needs
        // 22.8 hours: from 01:08 to midnight is about 22.87.
        EXPECT_GE(day->daylight(), row.least);
        EXPECT_LE(day->daylight(), day->end.secondsSince(day->start));
        if (day->sunrise) {
            EXPECT_EQ(day->daylight(), day->end.secondsSince(*day->sunrise));
        }
    }
}

TEST(SolarCalculatorTest, Refraction)
{
    // The altitudes sit in pairs around the points where the formula changes: 85, 5 and -0.575
    // degrees. Exactly 85 still uses the tangent series and gives about 5.08 arc seconds; just
    // above it the result is 0. refraction() answers in degrees, hence the factor of 3600 below.
    const struct {
        double altitude;
        double arcSeconds;
        double tolerance;
    } rows[] = {
        {90, 0, 0},
        {85.0001, 0, 0},
        {85, 58.1 / std::tan(85 * 3.141592653589793 / 180) - 0.07 / std::pow(std::tan(85 * 3.141592653589793 / 180), 3)
                 + 0.000086 / std::pow(std::tan(85 * 3.141592653589793 / 180), 5),
         1e-9},
        {5.000001, 576, 1},
        {5, 575, 1},
        {-0.575, 2070, 1},
        {-0.5751, 2069.5, 1},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.altitude);
        EXPECT_NEAR(SolarCalculator::refraction(row.altitude) * 3600, row.arcSeconds, row.tolerance);
    }
}

TEST(SolarCalculatorTest, PositionOfTheSun)
{
    // London at the solstice's solar noon: the sun due south, 90 − 51.5 + 23.44 above.
    const std::optional<kit::SkyPosition> noon =
        SolarCalculator::position(skyTime("Europe/London", 2026, 6, 21, 13, 2), 51.5074, -0.1278);
    ASSERT_TRUE(noon);
    // With the sun 62 degrees high, its azimuth moves about half a degree a minute, so this
    // tolerance allows for a noon known only to the minute.
    EXPECT_NEAR(noon->azimuth, 180, 0.5);
    EXPECT_NEAR(noon->altitude, 90 - 51.5074 + 23.44, 0.1);
    // At the pole the azimuth has no direction and is set by the hemisphere.
    EXPECT_EQ(SolarCalculator::position(utcTime(2026, 6, 21, 6), 90, 0)->azimuth, 180);
    EXPECT_EQ(SolarCalculator::position(utcTime(2026, 6, 21, 6), -90, 0)->azimuth, 0);
    EXPECT_FALSE(SolarCalculator::position(kit::Date{std::nan("")}, 0, 0));
    // A finite latitude beyond the pole is taken as the pole, but an infinite one gives no day at
    // all.
    EXPECT_FALSE(SolarCalculator::day(utcTime(2026, 1, 1), std::numeric_limits<double>::infinity(), 0, *skyZone("UTC")));
    for (const int year : {1, 9999}) {
        SCOPED_TRACE(year);
        const std::optional<kit::SolarDay> day = solarDay("Europe/Paris", year, 6, 21, 48.8566, 2.3522);
        ASSERT_TRUE(day);
        EXPECT_EQ(day->kind, Kind::normal);
        EXPECT_GT(day->daylight(), 15 * 3600);
    }
}

TEST(SolarCalculatorTest, SignedAzimuth)
{
    // The signed angle lies above -180 and up to 180. From the south, 270 becomes 270 - 180 = 90,
    // and 0 becomes 180, not -180.
    const struct {
        double azimuth;
        double fromNorth;
        double fromSouth;
    } rows[] = {{0, 0, 180}, {90, 90, -90}, {180, 180, 0}, {270, -90, 90}, {359, -1, 179}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.azimuth);
        const kit::SkyPosition position{10, row.azimuth};
        EXPECT_EQ(position.signedAzimuth(kit::SkyPosition::Origin::north), row.fromNorth);
        EXPECT_EQ(position.signedAzimuth(kit::SkyPosition::Origin::south), row.fromSouth);
    }
}

TEST(SolarCalculatorTest, DaylightTexts)
{
    // Rounds to the nearest minute before splitting into hours: 89 seconds are 1m, 90 are 2m, and
    // 3570 are 59.5 minutes, so 60, written as 1h with no minutes. Both parts carry the sign of a
    // negative length, and NaN reads as zero.
    const struct {
        double seconds;
        const char *text;
    } lengths[] = {{0, "0m"}, {89, "1m"}, {90, "2m"}, {3569, "59m"}, {3570, "1h"}, {47100, "13h 5m"},
                   {-47100, "-13h -5m"}, {std::nan(""), "0m"}};
    for (const auto &row : lengths) {
        SCOPED_TRACE(row.seconds);
        EXPECT_EQ(kit::DaylightText::length(row.seconds), QString::fromLatin1(row.text));
    }
    // Seconds are shown below an hour and rounded into the minutes above it: 133 seconds give 2m
    // 13s, while 3630 are 60.5 minutes and give 1h 1m. Parts that are zero drop out, as in 2m for
    // 120 seconds.
    const struct {
        double today;
        double yesterday;
        const char *text;
    } changes[] = {
        {40000, 40000, "Same as yesterday"},
        {40000.4, 40000, "Same as yesterday"},
        {40045, 40000, "45s longer than yesterday"},
        {40000, 40120, "2m shorter than yesterday"},
        {40133, 40000, "2m 13s longer than yesterday"},
        {43630, 40000, "1h 1m longer than yesterday"},
        {40000, 43660, "1h 1m shorter than yesterday"},
    };
    for (const auto &row : changes) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(kit::DaylightText::change(row.today, row.yesterday), QString::fromLatin1(row.text));
    }
}
