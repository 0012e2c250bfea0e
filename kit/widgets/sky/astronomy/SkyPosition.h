#pragma once

namespace kit {

// Where a body stands in the sky: degrees above the horizon (refraction included) and degrees
// clockwise from north, in [0, 360).
struct SkyPosition {
    double altitude = 0;
    double azimuth = 0;

    enum class Origin { north, south };
    // The azimuth in (−180, 180], counted from north, or from south when the widget draws
    // the southern sky in the middle.
    double signedAzimuth(Origin origin) const;

    friend bool operator==(const SkyPosition &, const SkyPosition &) = default;
};

} // namespace kit
