/*
 * Turns a compass azimuth into a signed offset from north or south: 190 from south gives 10.
 */
#include "kit/widgets/sky/astronomy/SkyPosition.h"

#include <cmath>

namespace kit {

double SkyPosition::signedAzimuth(Origin origin) const
{
    double rest = std::fmod(origin == Origin::south ? azimuth - 180.0 : azimuth, 360.0);
    if (rest > 180.0)
        rest -= 360.0;
    else if (rest <= -180.0)
        rest += 360.0;
    return rest;
}

} // namespace kit
