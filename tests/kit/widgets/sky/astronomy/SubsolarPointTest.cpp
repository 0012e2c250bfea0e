/*
 * Checks the point on the earth where the sun stands overhead, first as worked out from a moment,
 * then as built by hand from latitude, longitude and equation of time. A point made by hand then
 * gives the sun's altitude, daylight, darkness and twilight at other places. Longitudes are
 * normalised on the way in, so both routes share one range.
 */
#include "kit/widgets/sky/astronomy/SubsolarPoint.h"

#include "tests/kit/widgets/sky/SkyTestCalendars.h"

#include <gtest/gtest.h>

#include <cmath>

using kit::SubsolarPoint;

TEST(SubsolarPointTest, PointOfAMoment)
{
    // Early November the sun runs about 16.4 minutes ahead of the clock.
    const std::optional<SubsolarPoint> november = SubsolarPoint::at(utcTime(2026, 11, 3, 12));
    ASSERT_TRUE(november);
    EXPECT_NEAR(november->equationOfTime, 16.4, 0.1);
    // The earth turns one degree in four minutes, so 16.4 minutes ahead put the sun 16.4 / 4 = 4.1
    // degrees west of Greenwich at noon UTC.
    EXPECT_NEAR(november->longitude, -4.1, 0.05);

    const std::optional<SubsolarPoint> solstice = SubsolarPoint::at(utcTime(2026, 6, 21, 0));
    ASSERT_TRUE(solstice);
    EXPECT_NEAR(solstice->latitude, 23.44, 0.01);
    // At midnight UTC the sun stands near the 180th meridian; being almost two minutes late, it is
    // about half a degree short of it, on the western side of the count.
    EXPECT_NEAR(solstice->longitude, -179.5, 0.1);

    EXPECT_FALSE(SubsolarPoint::at(kit::Date{std::nan("")}));
    EXPECT_FALSE(SubsolarPoint::at(kit::Date{-INFINITY}));
}

TEST(SubsolarPointTest, NormalisesLongitudes)
{
    // The range includes -180 and leaves out 180, so 540 - 720 = -180. make() has to apply the
    // same rule as normalizedLongitude().
    const struct {
        double in;
        double out;
    } rows[] = {{180, -180}, {-180, -180}, {190, -170}, {-190, 170}, {0, 0}, {540, -180}, {359.5, -0.5}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.in);
        EXPECT_EQ(SubsolarPoint::normalizedLongitude(row.in), row.out);
        EXPECT_EQ(SubsolarPoint::make(10, row.in, 3).longitude, row.out);
    }
}

TEST(SubsolarPointTest, AltitudeAndLightAtPlaces)
{
    const SubsolarPoint point = SubsolarPoint::make(0, 0, 0);
    // Places on the equator, the sun at the given degrees west of them.
    const struct {
        double longitude;
        double altitude;
        bool daylight;
        // Darkness rises from 0 at 0.833 degrees below the horizon to 1 at 18, along t * t * (3 -
        // 2t) with t = (depth - 0.833) / 17.167. A depth of 9.4165 gives t = 0.5 and darkness 0.5.
        double darkness;
        // Twilight peaks at 3 degrees below the horizon and fades to 0 within 4.5 degrees either
        // way. At -0.75 and at -5.25 the distance is 2.25, so both give (1 - 0.25) squared =
        // 0.5625.
        double twilight;
    } rows[] = {
        {0, 90, true, 0, 0},
        {180, -90, false, 1, 0},
        {90, 0, true, 0, std::pow(1 - std::pow(3 / 4.5, 2), 2)},
        {90.75, -0.75, true, 0, 0.5625},
        {90.8329, -0.8329, true, 0, std::pow(1 - std::pow(2.1671 / 4.5, 2), 2)},
        {90.8331, -0.8331, false, 0, std::pow(1 - std::pow(2.1669 / 4.5, 2), 2)},
        {93, -3, false, std::pow((3 - 0.833) / 17.167, 2) * (3 - 2 * (3 - 0.833) / 17.167), 1},
        {95.25, -5.25, false, std::pow((5.25 - 0.833) / 17.167, 2) * (3 - 2 * (5.25 - 0.833) / 17.167), 0.5625},
        {99.4165, -9.4165, false, 0.5, 0},
        {108, -18, false, 1, 0},
        {88.5, 1.5, true, 0, 0},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.longitude);
        EXPECT_NEAR(point.altitude(0, row.longitude), row.altitude, 1e-9);
        EXPECT_EQ(point.isDaylight(0, row.longitude), row.daylight);
        EXPECT_NEAR(point.darkness(0, row.longitude), row.darkness, 1e-6);
        EXPECT_NEAR(point.twilight(0, row.longitude), row.twilight, 1e-9);
    }
    // With the sun over the equator, the pole sees it on the horizon from whatever longitude is
    // given.
    EXPECT_NEAR(point.altitude(90, 123), 0, 1e-9);
    EXPECT_NEAR(SubsolarPoint::make(23.44, 40, 0).altitude(23.44, 40), 90, 1e-9);
    EXPECT_NEAR(SubsolarPoint::make(23.44, 40, 0).altitude(-23.44, -140), -90, 1e-9);
}
