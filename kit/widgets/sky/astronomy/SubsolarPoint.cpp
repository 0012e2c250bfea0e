/*
 * Finds where the sun is overhead at a moment and derives how light it is elsewhere from that one
 * point. at() turns declination into latitude and universal time into longitude, and make() wraps
 * the longitude into range. Daylight, darkness and twilight are all read from altitude(), so a
 * change there moves the three together.
 */
#include "kit/widgets/sky/astronomy/SubsolarPoint.h"

#include "kit/widgets/sky/CalendarDays.h"
#include "kit/widgets/sky/astronomy/SolarCalculator.h"

#include <algorithm>
#include <cmath>

namespace kit {

namespace {

constexpr double subsolarRadians = 3.141592653589793 / 180.0;

} // namespace

std::optional<SubsolarPoint> SubsolarPoint::at(Date moment)
{
    if (!CalendarDays::millis(moment))
        return std::nullopt;
    const SolarCalculator::SolarCoordinates sun = SolarCalculator::solarCoordinates(moment);
    // fmod keeps the sign of its input, so a moment one hour before 1970 gives −1 and must be
    // raised to 23.
    double hours = std::fmod(moment.unixSeconds() / 3600.0, 24.0);
    if (hours < 0)
        hours += 24.0;
    // The sun moves 15° west an hour: 18:00 with an equation of +4 minutes gives −15 × 6.0667,
    // about −91°.
    return make(sun.declination / subsolarRadians, -15.0 * (hours - 12.0 + sun.equationOfTime / 60.0),
                sun.equationOfTime);
}

SubsolarPoint SubsolarPoint::make(double latitude, double longitude, double equationOfTime)
{
    return SubsolarPoint{latitude, normalizedLongitude(longitude), equationOfTime};
}

double SubsolarPoint::normalizedLongitude(double degrees)
{
    double shifted = std::fmod(degrees + 180.0, 360.0);
    if (shifted < 0)
        shifted += 360.0;
    // A tiny negative remainder rounds up to 360 when added: that meridian is −180.
    if (shifted >= 360.0)
        shifted = 0;
    return shifted - 180.0;
}

double SubsolarPoint::altitude(double placeLatitude, double placeLongitude) const
{
    const double phi = placeLatitude * subsolarRadians;
    const double delta = latitude * subsolarRadians;
    // Rounding can push the sum just past 1, where asin would give NaN.
    const double sinAltitude = std::clamp(std::sin(phi) * std::sin(delta)
                                              + std::cos(phi) * std::cos(delta)
                                                  * std::cos((placeLongitude - longitude) * subsolarRadians),
                                          -1.0, 1.0);
    return std::asin(sinAltitude) / subsolarRadians;
}

bool SubsolarPoint::isDaylight(double placeLatitude, double placeLongitude) const
{
    return altitude(placeLatitude, placeLongitude) > horizonAltitude;
}

double SubsolarPoint::darkness(double placeLatitude, double placeLongitude) const
{
    // Both differences are positive below the horizon: at −9.4165° the ratio is 0.5, and so is the
    // result.
    const double below = (horizonAltitude - altitude(placeLatitude, placeLongitude)) / (horizonAltitude - nightAltitude);
    const double c = below <= 0 ? 0.0 : std::min(below, 1.0);
    return c * c * (3 - 2 * c);
}

double SubsolarPoint::twilight(double placeLatitude, double placeLongitude) const
{
    // At −0.75°, x is 0.5 and the result 0.5625.
    const double x = std::fabs(altitude(placeLatitude, placeLongitude) + 3.0) / 4.5;
    return x < 1 ? (1 - x * x) * (1 - x * x) : 0.0;
}

} // namespace kit
