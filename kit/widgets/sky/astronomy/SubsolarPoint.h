#pragma once

#include "kit/foundation/Date.h"

#include <optional>

namespace kit {

// The point on Earth where the sun stands in the zenith at a moment, with the equation of time
// that goes with it, and from it the sun's altitude anywhere and how light or dark it is there.
struct SubsolarPoint {
    double latitude = 0;       // degrees north: the sun's declination
    double longitude = 0;      // degrees east, in [−180, 180)
    double equationOfTime = 0; // minutes

    static constexpr double horizonAltitude = -0.833; // the sun's centre at sunrise and sunset
    static constexpr double nightAltitude = -18;      // the end of astronomical twilight

    // The point at a moment; nothing for a moment that is not finite.
    static std::optional<SubsolarPoint> at(Date moment);
    // A point with its longitude brought onto [−180, 180).
    static SubsolarPoint make(double latitude, double longitude, double equationOfTime);
    static double normalizedLongitude(double degrees);

    // The sun's geometric altitude at a place, in degrees (no refraction).
    double altitude(double placeLatitude, double placeLongitude) const;
    bool isDaylight(double placeLatitude, double placeLongitude) const;
    // 0 while the sun is at or above the horizon, rising smoothly to 1 at −18° and below.
    double darkness(double placeLatitude, double placeLongitude) const;
    // 1 with the sun 3° below the horizon, falling to 0 at −7.5° and at +1.5°.
    double twilight(double placeLatitude, double placeLongitude) const;

    friend bool operator==(const SubsolarPoint &, const SubsolarPoint &) = default;
};

} // namespace kit
