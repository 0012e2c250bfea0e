/*
 * Computes the Sun's place in the sky and the sunrise, noon and sunset of a local day.
 * solarCoordinates supplies the declination in radians and the equation of time in minutes, and
 * solarHourAngle combines the latter with clock time and longitude. day first settles solar noon,
 * then asks hourAngle whether the Sun crosses the horizon at all, and only then refines each
 * crossing outwards from noon. position and day both reject non-finite input and clamp the
 * latitude to the poles.
 */
#include "kit/widgets/sky/astronomy/SolarCalculator.h"

#include "kit/widgets/sky/CalendarDays.h"

#include <algorithm>
#include <cmath>

namespace kit::SolarCalculator {

namespace {

constexpr double solarRadians = 3.141592653589793 / 180.0;
// cos 90.833°: the zenith of the sun's centre at sunrise and sunset.
constexpr double cosRiseZenith = -0.01453808050249674;

double sinD(double degrees)
{
    return std::sin(degrees * solarRadians);
}

double cosD(double degrees)
{
    return std::cos(degrees * solarRadians);
}

// A remainder in [0, period).
double wrapped(double value, double period)
{
    double rest = std::fmod(value, period);
    if (rest < 0)
        rest += period;
    return rest;
}

// The sun's hour angle in degrees in [−180, 180) at the moment: 0 at solar noon, negative in
// the morning. One degree is 240 seconds of time.
double solarHourAngle(Date moment, double longitude, double equationOfTime)
{
    const double minutes = wrapped(moment.unixSeconds() / 60.0, 1440.0);
    // Four minutes per degree: 11:00 UTC at longitude 15 with no equation of time gives 720, solar
    // noon, and an hour angle of 0.
    const double trueSolarTime = wrapped(minutes + equationOfTime + 4.0 * longitude, 1440.0);
    return trueSolarTime / 4.0 - 180.0;
}

bool usableInput(Date moment, double latitude, double longitude)
{
    return CalendarDays::millis(moment) && std::isfinite(latitude) && std::isfinite(longitude);
}

// Refines a sunrise (sign −1) or sunset (sign +1) estimate: each pass moves it by the error of
// its hour angle against the crossing's, stopping under 0.002° (0.48 s) or after four passes.
std::optional<Date> refineCrossing(Date estimate, double latitude, double longitude, double sign)
{
    for (int pass = 0; pass < 4; ++pass) {
        const SolarCoordinates sun = solarCoordinates(estimate);
        // The declination drifts during the day, so the target hour angle is recomputed for each
        // new estimate.
        const std::optional<double> crossing = hourAngle(latitude, sun.declination);
        if (!crossing)
            return std::nullopt;
        double error = solarHourAngle(estimate, longitude, sun.equationOfTime) - sign * *crossing;
        // Angles either side of midnight differ by nearly a full turn; bringing the error into
        // -180 to 180 keeps the step from jumping a day.
        if (error > 180)
            error -= 360;
        if (error < -180)
            error += 360;
        // A positive error means the estimate is too late, so it moves earlier by 240 s per
        // degree.
        estimate = estimate.adding(-240.0 * error);
        if (std::fabs(error) < 0.002)
            break;
    }
    return estimate;
}

} // namespace

SolarCoordinates solarCoordinates(Date moment)
{
    const double t = (moment.unixSeconds() / 86400.0 + 2440587.5 - 2451545.0) / 36525.0;
    const double meanLongitude = std::fmod(280.46646 + t * (36000.76983 + 0.0003032 * t), 360.0);
    const double anomaly = 357.52911 + t * (35999.05029 - 0.0001537 * t);
    const double eccentricity = 0.016708634 - t * (0.000042037 + 0.0000001267 * t);
    const double centre = sinD(anomaly) * (1.914602 - t * (0.004817 + 0.000014 * t))
        + sinD(2 * anomaly) * (0.019993 - 0.000101 * t) + sinD(3 * anomaly) * 0.000289;
    const double omega = 125.04 - 1934.136 * t;
    const double apparentLongitude = meanLongitude + centre - 0.00569 - 0.00478 * sinD(omega);
    const double meanObliquity = 23.0 + (26.0 + (21.448 - t * (46.815 + t * (0.00059 - 0.001813 * t))) / 60.0) / 60.0;
    const double obliquity = meanObliquity + 0.00256 * cosD(omega);

    const double declination = std::asin(sinD(obliquity) * sinD(apparentLongitude));
    const double y = std::pow(std::tan(obliquity * solarRadians / 2.0), 2);
    const double equation = y * sinD(2 * meanLongitude) - 2 * eccentricity * sinD(anomaly)
        + 4 * eccentricity * y * sinD(anomaly) * cosD(2 * meanLongitude) - 0.5 * y * y * sinD(4 * meanLongitude)
        - 1.25 * eccentricity * eccentricity * sinD(2 * anomaly);
    // The equation comes out in radians; converted to degrees, times four gives minutes.
    return {declination, 4.0 * equation / solarRadians};
}

// Takes and returns degrees. The polynomial branch covers the horizon, where the tangent forms
// would divide by almost zero; at altitude 0 it gives 1735 arc seconds, about 0.48°.
double refraction(double altitude)
{
    const double tt = std::tan(altitude * solarRadians);
    double arcSeconds = 0;
    if (altitude > 85)
        arcSeconds = 0;
    else if (altitude > 5)
        arcSeconds = 58.1 / tt - 0.07 / std::pow(tt, 3) + 0.000086 / std::pow(tt, 5);
    else if (altitude > -0.575)
        arcSeconds = 1735 + altitude * (-518.2 + altitude * (103.4 + altitude * (-12.79 + altitude * 0.711)));
    else
        arcSeconds = -20.772 / tt;
    return arcSeconds / 3600.0;
}

std::optional<double> hourAngle(double latitude, double declination)
{
    const double x = cosRiseZenith / (cosD(latitude) * std::cos(declination))
        - std::tan(latitude * solarRadians) * std::tan(declination);
    // Beyond 1 in size there is no crossing: the Sun stays above or below the horizon, and the
    // caller tells which.
    if (!std::isfinite(x) || std::fabs(x) > 1)
        return std::nullopt;
    return std::acos(x) / solarRadians;
}

std::optional<SkyPosition> position(Date moment, double latitude, double longitude)
{
    if (!usableInput(moment, latitude, longitude))
        return std::nullopt;
    const double phi = std::clamp(latitude, -90.0, 90.0);
    const SolarCoordinates sun = solarCoordinates(moment);
    const double h = solarHourAngle(moment, longitude, sun.equationOfTime);
    const double cosZenith = std::clamp(sinD(phi) * std::sin(sun.declination)
                                            + cosD(phi) * std::cos(sun.declination) * cosD(h),
                                        -1.0, 1.0);
    const double zenith = std::acos(cosZenith);
    const double d = cosD(phi) * std::sin(zenith);
    double azimuth = 0;
    // The divisor vanishes at the poles and with the Sun straight overhead, where the formula
    // gives no azimuth, so a fixed direction stands in.
    if (std::fabs(d) > 1e-9) {
        const double a = std::acos(std::clamp((sinD(phi) * cosZenith - std::sin(sun.declination)) / d, -1.0, 1.0))
            / solarRadians;
        // a is measured from south and carries no side; a positive h means afternoon, west of
        // south, otherwise east of it. At noon with a = 0, 540 wraps to 180.
        azimuth = h > 0 ? std::fmod(a + 180.0, 360.0) : std::fmod(540.0 - a, 360.0);
    } else {
        azimuth = phi >= 0 ? 180.0 : 0.0;
    }
    const double elevation = 90.0 - zenith / solarRadians;
    return SkyPosition{elevation + refraction(elevation), azimuth};
}

std::optional<SolarDay> day(Date moment, double latitude, double longitude, const icu::TimeZone &zone)
{
    if (!usableInput(moment, latitude, longitude))
        return std::nullopt;
    const double phi = std::clamp(latitude, -90.0, 90.0);
    CalendarDays days(zone);
    const std::optional<Date> start = days.startOfDay(moment);
    if (!start)
        return std::nullopt;
    const Date end = days.dayAfter(*start);

    // Starts from the middle of the civil day, so removing the hour angle lands on the solar noon
    // nearest to it. Later passes pick up the small change in the equation of time.
    Date noon = start->adding(end.secondsSince(*start) / 2);
    for (int pass = 0; pass < 3; ++pass) {
        const SolarCoordinates sun = solarCoordinates(noon);
        noon = noon.adding(-240.0 * solarHourAngle(noon, longitude, sun.equationOfTime));
    }
    SolarDay result{*start, end, std::nullopt, std::nullopt, noon, SolarDay::Kind::normal};

    const double declination = solarCoordinates(noon).declination;
    const std::optional<double> crossing = hourAngle(phi, declination);
    if (!crossing) {
        // Latitude and declination on the same side of the equator mean the Sun stays up: 70 with
        // 23 gives polarDay, 70 with -23 polarNight. Sunrise and sunset stay empty, but noon is
        // set.
        result.kind = phi * (declination / solarRadians) > 0 ? SolarDay::Kind::polarDay : SolarDay::Kind::polarNight;
        return result;
    }
    // A crossing angle of 90 puts the first estimates six hours either side of noon.
    result.sunrise = refineCrossing(noon.adding(-240.0 * *crossing), phi, longitude, -1.0);
    result.sunset = refineCrossing(noon.adding(240.0 * *crossing), phi, longitude, 1.0);
    return result;
}

} // namespace kit::SolarCalculator
