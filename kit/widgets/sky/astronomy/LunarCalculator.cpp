/*
 * Computes where the Moon stands and when it crosses the horizon. moonCoordinates gives the
 * geometric place as seen from the Earth's centre; position turns that into what an observer sees
 * by applying parallax and refraction, while day feeds it to scanDay as a signed height over a
 * standard altitude that already holds both effects. Angles are radians inside, but degrees for
 * latitude, longitude and SkyPosition. position and day reject non-finite input and clamp the
 * latitude; moonCoordinates does neither.
 */
#include "kit/widgets/sky/astronomy/LunarCalculator.h"

#include "kit/widgets/sky/CalendarDays.h"

#include <algorithm>
#include <cmath>

namespace kit::LunarCalculator {

namespace {

constexpr double pi = 3.141592653589793;
constexpr double moonRadians = pi / 180.0;
constexpr double sinObliquity = 0.39778370349342274;
constexpr double cosObliquity = 0.9174792233260962;
constexpr double earthRadius = 6378.14;
// 0.5667° in radians: refraction at the horizon in Meeus's standard altitude of the Moon.
constexpr double horizonRefraction = 0.009890780871051866;
constexpr double scanStep = 600.0;
constexpr int halvings = 12;

bool usable(Date moment, double latitude, double longitude)
{
    return CalendarDays::millis(moment) && std::isfinite(latitude) && std::isfinite(longitude);
}

// g(t) of the scan: the geometric altitude less Meeus's standard altitude of the Moon.
double aboveStandardAltitude(Date moment, double latitude, double longitude)
{
    const MoonCoordinates moon = moonCoordinates(moment, latitude, longitude);
    // Parallax lowers the Moon by nearly a degree, more than refraction lifts it, so the threshold
    // is positive: at 385001 km it is about 0.12°.
    return moon.altitude - (0.7275 * std::asin(earthRadius / moon.distance) - horizonRefraction);
}

} // namespace

MoonCoordinates moonCoordinates(Date moment, double latitude, double longitude)
{
    // Days since J2000.0; the Unix epoch is Julian day 2440587.5.
    const double d = moment.unixSeconds() / 86400.0 + 2440587.5 - 2451545.0;
    const double meanLongitude = (218.316 + 13.176396 * d) * moonRadians;
    const double moonAnomaly = (134.963 + 13.064993 * d) * moonRadians;
    const double latitudeArgument = (93.272 + 13.22935 * d) * moonRadians;
    const double elongation = (297.85 + 12.190749 * d) * moonRadians;
    const double sunAnomaly = (357.529 + 0.98560028 * d) * moonRadians;

    const double lambda = meanLongitude
        + moonRadians
            * (6.289 * std::sin(moonAnomaly) + 1.274 * std::sin(2 * elongation - moonAnomaly)
               + 0.658 * std::sin(2 * elongation) + 0.214 * std::sin(2 * moonAnomaly)
               - 0.186 * std::sin(sunAnomaly) - 0.114 * std::sin(2 * latitudeArgument));
    const double beta = moonRadians
        * (5.128 * std::sin(latitudeArgument) + 0.28 * std::sin(moonAnomaly + latitudeArgument)
           + 0.277 * std::sin(moonAnomaly - latitudeArgument) + 0.173 * std::sin(2 * elongation - latitudeArgument));
    const double distance = 385001.0 - 20905.0 * std::cos(moonAnomaly) - 3699.0 * std::cos(2 * elongation - moonAnomaly)
        - 2956.0 * std::cos(2 * elongation);

    // atan2 keeps the quadrant of the right ascension, which a plain arctangent would lose.
    const double rightAscension = std::atan2(std::sin(lambda) * cosObliquity - std::tan(beta) * sinObliquity,
                                             std::cos(lambda));
    const double declination = std::asin(std::sin(beta) * cosObliquity
                                         + std::cos(beta) * sinObliquity * std::sin(lambda));
    const double siderealTime = (280.46061837 + 360.98564736629 * d) * moonRadians;
    const double hourAngle = siderealTime + longitude * moonRadians - rightAscension;
    const double phi = latitude * moonRadians;

    const double altitude = std::asin(std::sin(phi) * std::sin(declination)
                                      + std::cos(phi) * std::cos(declination) * std::cos(hourAngle));
    // atan2 measures from south here, and adding pi makes it count from north. The sum can reach 2
    // pi exactly, so the upper end is folded back to 0 below.
    double azimuth = std::atan2(std::sin(hourAngle),
                                std::cos(hourAngle) * std::sin(phi) - std::tan(declination) * std::cos(phi))
        + pi;
    if (azimuth < 0)
        azimuth += 2 * pi;
    if (azimuth >= 2 * pi)
        azimuth -= 2 * pi;
    return {altitude, azimuth, distance};
}

std::optional<SkyPosition> position(Date moment, double latitude, double longitude)
{
    if (!usable(moment, latitude, longitude))
        return std::nullopt;
    const MoonCoordinates moon = moonCoordinates(moment, std::clamp(latitude, -90.0, 90.0), longitude);
    const double parallax = std::asin(earthRadius / moon.distance);
    // An observer on the surface sees the Moon lower than from the Earth's centre, by the full
    // parallax at the horizon and by nothing overhead.
    double altitude = moon.altitude - parallax * std::cos(moon.altitude);
    // Below the horizon the refraction of the horizon itself is added.
    const double refracted = altitude > 0 ? altitude : 0.0;
    // At altitude 0 this adds about 0.0084 radians, or 0.48°.
    altitude += 0.0002967 / std::tan(refracted + 0.00312536 / (refracted + 0.08901179));
    return SkyPosition{altitude / moonRadians, moon.azimuth / moonRadians};
}

LunarDay scanDay(Date start, Date end, const std::function<double(Date)> &aboveHorizon)
{
    const double first = aboveHorizon(start);
    LunarDay result{start, end, std::nullopt, std::nullopt, false};
    Date previous = start;
    double previousValue = first;
    Date t = start;
    while (t < end && (!result.moonrise || !result.moonset)) {
        // The last step is cut short at end, so a crossing beyond the day is not reported.
        t = std::min(t.adding(scanStep), end);
        const double value = aboveHorizon(t);
        const bool risen = value >= 0;
        // Zero counts as up on both sides, so a value that only touches zero from above makes no
        // crossing.
        if ((previousValue < 0) != (value < 0)) {
            Date low = previous;
            Date high = t;
            for (int i = 0; i < halvings; ++i) {
                const Date middle = low.adding(high.secondsSince(low) / 2);
                // The crossing stays between low and high: high keeps the state after it, low the
                // state before. Twelve halvings shrink a 600 s step to about 0.15 s, and taking
                // the midpoint afterwards halves the error again.
                if ((aboveHorizon(middle) >= 0) == risen)
                    high = middle;
                else
                    low = middle;
            }
            const Date crossing = low.adding(high.secondsSince(low) / 2);
            // The first rise and the first set of the day win.
            std::optional<Date> &slot = risen ? result.moonrise : result.moonset;
            if (!slot)
                slot = crossing;
        }
        previous = t;
        previousValue = value;
    }
    // The value at the start decides, because without a crossing the Moon keeps the state it began
    // with.
    result.isUpAllDay = !result.moonrise && !result.moonset && first >= 0;
    return result;
}

std::optional<LunarDay> day(Date moment, const icu::TimeZone &zone, double latitude, double longitude)
{
    if (!usable(moment, latitude, longitude))
        return std::nullopt;
    CalendarDays days(zone);
    const std::optional<Date> start = days.startOfDay(moment);
    if (!start)
        return std::nullopt;
    const Date end = days.dayAfter(*start);
    const double place = std::clamp(latitude, -90.0, 90.0);
    return scanDay(*start, end, [&](Date t) { return aboveStandardAltitude(t, place, longitude); });
}

} // namespace kit::LunarCalculator
