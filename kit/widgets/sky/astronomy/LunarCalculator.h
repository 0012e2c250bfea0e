#pragma once

#include "kit/foundation/Date.h"
#include "kit/widgets/sky/astronomy/LunarDay.h"
#include "kit/widgets/sky/astronomy/SkyPosition.h"

#include <functional>
#include <optional>
#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class TimeZone;
U_NAMESPACE_END

namespace kit {

// Where the Moon stands and when it rises and sets, from a compact model: mean elements linear
// in days since J2000.0 and the largest periodic terms of Meeus's lunar theory, a fixed
// obliquity and a linear mean sidereal time. Rise and set come from a ten-minute scan of the
// day for a change of sign of (altitude − Meeus's standard altitude), each bracket halved
// twelve times.
namespace LunarCalculator {

struct MoonCoordinates {
    double altitude = 0; // geometric, radians
    double azimuth = 0;  // radians from north through east, in [0, 2π)
    double distance = 0; // Earth to Moon, kilometres
};

// The rise and set of the local day holding the moment, in the zone; nothing for a moment,
// latitude or longitude that is not finite. Latitudes beyond the poles count as the pole.
std::optional<LunarDay> day(Date moment, const icu::TimeZone &zone, double latitude, double longitude);
// The apparent topocentric altitude and the azimuth, in degrees; nothing for input that is
// not finite.
std::optional<SkyPosition> position(Date moment, double latitude, double longitude);
MoonCoordinates moonCoordinates(Date moment, double latitude, double longitude);

// The scan over [start, end) for a test function that is non-negative while the Moon is up.
// It is its own step so that its stepping can be checked with functions of known crossings.
LunarDay scanDay(Date start, Date end, const std::function<double(Date)> &aboveHorizon);

} // namespace LunarCalculator

} // namespace kit
