#pragma once

#include "kit/foundation/Date.h"
#include "kit/widgets/sky/astronomy/SkyPosition.h"
#include "kit/widgets/sky/astronomy/SolarDay.h"

#include <optional>
#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class TimeZone;
U_NAMESPACE_END

namespace kit {

// Sunrise, solar noon, sunset and the sun's place in the sky, from the NOAA solar calculator's
// formulas (Meeus's low-accuracy solar coordinates and equation of time) with NOAA's
// refraction. The zone decides only where the local day begins and ends; every solar quantity
// is computed in universal time.
namespace SolarCalculator {

// The sun's centre at sunrise and sunset, in degrees of altitude.
inline constexpr double horizonAltitude = -0.833;

struct SolarCoordinates {
    double declination = 0;    // radians
    double equationOfTime = 0; // minutes, apparent less mean solar time
};

// The local day holding the moment; any two moments of one local day give the same value.
// Nothing for input that is not finite; latitudes beyond the poles count as the pole.
std::optional<SolarDay> day(Date moment, double latitude, double longitude, const icu::TimeZone &zone);
// The sun's altitude (refraction included) and azimuth at the moment.
std::optional<SkyPosition> position(Date moment, double latitude, double longitude);

SolarCoordinates solarCoordinates(Date moment);
// NOAA's refraction, in degrees, for a geometric elevation in degrees.
double refraction(double altitude);
// The hour angle of sunrise in degrees, or nothing when the sun does not cross the horizon.
std::optional<double> hourAngle(double latitude, double declination);

} // namespace SolarCalculator

} // namespace kit
