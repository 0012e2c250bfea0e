/*
 * Works out the Moon's phase angle for a moment and the dates of new and full moons. at yields the
 * angle, and the lit fraction, phase band, name and symbol all derive from that one number. The
 * event side is separate: eventJulianDay dates a numbered event, next and previous walk that
 * number until it lies on the right side of the moment, and daysUntil counts calendar days to the
 * result. The hemisphere check stands apart and reads a zone table from disk.
 */
#include "kit/widgets/sky/astronomy/LunarPhase.h"

#include "kit/files/PrivateFile.h"
#include "kit/foundation/IcuText.h"
#include "kit/widgets/sky/CalendarDays.h"

#include <QStringList>

#include <unicode/calendar.h>
#include <unicode/timezone.h>

#include <array>
#include <cmath>
#include <string_view>

namespace kit {

namespace {

constexpr double lunarRadians = 3.141592653589793 / 180.0;
double sinDegrees(double degrees)
{
    return std::sin(degrees * lunarRadians);
}

// One day of the mean synodic month in degrees: the half-width of a principal phase's band.
constexpr double bandHalfWidth = 12.190749117535045;
constexpr double synodicMonth = 29.530588853;
// 2000-01-06 18:14 UTC, the mean new moon that starts lunation 0.
constexpr double lunationZero = 2451550.259722;

// Indexed by phaseIndex, as is phaseSymbols; the order of both must match its bands.
constexpr std::array<std::string_view, 8> phaseNames{
    "New Moon", "Waxing Crescent", "First Quarter", "Waxing Gibbous",
    "Full Moon", "Waning Gibbous", "Last Quarter", "Waning Crescent"};
constexpr std::array<std::string_view, 8> phaseSymbols{
    "moonphase.new.moon", "moonphase.waxing.crescent", "moonphase.first.quarter", "moonphase.waxing.gibbous",
    "moonphase.full.moon", "moonphase.waning.gibbous", "moonphase.last.quarter", "moonphase.waning.crescent"};

double phaseJulianDay(Date moment)
{
    return moment.unixSeconds() / 86400.0 + 2440587.5;
}

Date momentOfJulianDay(double jd)
{
    return Date::fromUnixSeconds((jd - 2440587.5) * 86400.0);
}

QString phaseText(std::string_view text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

std::optional<LunarPhase::Event> LunarPhase::eventFromRawValue(double raw)
{
    if (raw == 0.0)
        return Event::newMoon;
    if (raw == 0.5)
        return Event::fullMoon;
    return std::nullopt;
}

double LunarPhase::normalized(double degrees)
{
    if (!std::isfinite(degrees))
        return 0;
    // fmod keeps the sign of its input, so -30 stays -30 and then becomes 330.
    double rest = std::fmod(degrees, 360.0);
    if (rest < 0)
        rest += 360.0;
    // A tiny negative remainder rounds up to exactly 360 when added; that is the angle 0.
    return rest >= 360.0 ? 0.0 : rest;
}

LunarPhase LunarPhase::at(Date moment)
{
    const double d = phaseJulianDay(moment) - 2451545.0;
    const double t = d / 36525.0;
    const double t2 = t * t, t3 = t2 * t, t4 = t3 * t;
    const double elongation = 297.8501921 + 445267.1114034 * t - 0.0018819 * t2 + t3 / 545868.0 - t4 / 113065000.0;
    const double sunAnomaly = 357.5291092 + 35999.0502909 * t - 0.0001536 * t2 + t3 / 24490000.0;
    const double moonAnomaly = 134.9633964 + 477198.8675055 * t + 0.0087414 * t2 + t3 / 69699.0 - t4 / 14712000.0;
    const double angle = elongation + 6.289 * sinDegrees(moonAnomaly) - 2.1 * sinDegrees(sunAnomaly)
        + 1.274 * sinDegrees(2 * elongation - moonAnomaly) + 0.658 * sinDegrees(2 * elongation)
        + 0.214 * sinDegrees(2 * moonAnomaly) + 0.11 * sinDegrees(elongation);
    // The sum runs to many turns away from J2000.0, and a non-finite moment carries through to
    // here; normalized handles both.
    return LunarPhase{normalized(angle)};
}

double LunarPhase::illumination() const
{
    // Gives 0 at angle 0, 0.5 at 90 and 1 at 180; 270 gives 0.5 again, so the side of the lit half
    // is not recoverable from it.
    return (1.0 - std::cos(angle * lunarRadians)) / 2.0;
}

int LunarPhase::illuminationPercent() const
{
    return static_cast<int>(std::lround(illumination() * 100.0));
}

int LunarPhase::phaseIndex() const
{
    // Each principal phase owns ±one mean day around its angle; lower bounds are inclusive.
    constexpr std::array<double, 7> upperBounds{
        12.190749117535045, 77.80925088246495, 102.19074911753505, 167.80925088246497,
        192.19074911753503, 257.80925088246494, 282.19074911753506};
    // The new moon band straddles 0, so its part from about 347.81 up is taken first; the loop
    // below covers the part under 12.19.
    if (angle >= 360.0 - bandHalfWidth)
        return 0;
    // An angle of 90 passes 12.19 and 77.81 and stops at 102.19, index 2, First Quarter. An angle
    // that passes all seven bounds is a waning crescent.
    for (std::size_t band = 0; band < upperBounds.size(); ++band) {
        if (angle < upperBounds[band])
            return static_cast<int>(band);
    }
    return 7;
}

QString LunarPhase::name() const
{
    return phaseText(phaseNames[static_cast<std::size_t>(phaseIndex())]);
}

QString LunarPhase::symbolName() const
{
    return phaseText(phaseSymbols[static_cast<std::size_t>(phaseIndex())]);
}

double LunarPhase::eventJulianDay(double k)
{
    // Subtracting the floor keeps the fraction positive for negative k too: -0.5 gives 0.5, a full
    // moon. The threshold halfway between 0 and 0.5 absorbs rounding.
    const bool full = k - std::floor(k) > 0.25;
    // Julian centuries, from the lunation count: about 1236.85 lunations make one.
    const double t = k / 1236.85;
    const double t2 = t * t, t3 = t2 * t, t4 = t3 * t;
    // Scales the terms that contain the Sun's anomaly m, squared where m is doubled, because the
    // eccentricity of the Earth's orbit slowly shrinks.
    const double e = 1.0 - 0.002516 * t - 0.0000074 * t2;
    const double m = 2.5534 + 29.1053567 * k - 0.0000014 * t2 - 0.00000011 * t3;
    const double mp = 201.5643 + 385.81693528 * k + 0.0107582 * t2 + 0.00001238 * t3 - 0.000000058 * t4;
    const double f = 160.7108 + 390.67050284 * k - 0.0016118 * t2 - 0.00000227 * t3 + 0.000000011 * t4;
    const double omega = 124.7746 - 1.56375588 * k + 0.0020672 * t2 + 0.00000215 * t3;
    const double mean = 2451550.09766 + 29.530588861 * k + 0.00015437 * t2 - 0.00000015 * t3 + 0.00000000073 * t4;

    // Meeus's periodic terms, new moon and full moon side by side, down to −0.00017 sin Ω.
    // The first five coefficients differ between the two events; the rest are shared.
    const double correction =
        (full ? -0.40614 : -0.40720) * sinDegrees(mp)
        + (full ? 0.17302 : 0.17241) * e * sinDegrees(m)
        + (full ? 0.01614 : 0.01608) * sinDegrees(2 * mp)
        + (full ? 0.01043 : 0.01039) * sinDegrees(2 * f)
        + (full ? 0.00734 : 0.00739) * e * sinDegrees(mp - m)
        + (full ? -0.00515 : -0.00514) * e * sinDegrees(mp + m)
        + (full ? 0.00209 : 0.00208) * e * e * sinDegrees(2 * m)
        - 0.00111 * sinDegrees(mp - 2 * f)
        - 0.00057 * sinDegrees(mp + 2 * f)
        + 0.00056 * e * sinDegrees(2 * mp + m)
        - 0.00042 * sinDegrees(3 * mp)
        + 0.00042 * e * sinDegrees(m + 2 * f)
        + 0.00038 * e * sinDegrees(m - 2 * f)
        - 0.00024 * e * sinDegrees(2 * mp - m)
        - 0.00017 * sinDegrees(omega);
    return mean + correction;
}

std::optional<Date> LunarPhase::next(Event event, Date after)
{
    if (!CalendarDays::millis(after))
        return std::nullopt;
    const double jd = phaseJulianDay(after);
    const double n = std::floor((jd - lunationZero) / synodicMonth);
    // The mean lunation holding the moment is at most one event away from the true one, so
    // the walk takes a step or two.
    double k = n + rawValue(event) - 1.0;
    // The loop only moves forward, hence the start one lunation early: a start past the wanted
    // event would skip it. Equality moves on, which makes the result strictly later.
    while (jd >= eventJulianDay(k))
        k += 1.0;
    return momentOfJulianDay(eventJulianDay(k));
}

std::optional<Date> LunarPhase::previous(Event event, Date before)
{
    if (!CalendarDays::millis(before))
        return std::nullopt;
    const double jd = phaseJulianDay(before);
    const double n = std::floor((jd - lunationZero) / synodicMonth);
    // The mirror of next: starts a lunation late and walks back. Equality stops the walk, so an
    // event at the moment itself counts.
    double k = n + rawValue(event) + 1.0;
    while (eventJulianDay(k) > jd)
        k -= 1.0;
    return momentOfJulianDay(eventJulianDay(k));
}

// Both ends are reduced to the start of their day, so from 23:00 to an event at 01:00 the next day
// is 1, not 0. A result of 0 can mean an event later today or a failed lookup.
int LunarPhase::daysUntil(Event event, Date from, const icu::Calendar &calendar)
{
    const std::optional<Date> upcoming = next(event, from);
    if (!upcoming)
        return 0;
    CalendarDays days(calendar);
    const std::optional<Date> today = days.startOfDay(from);
    const std::optional<Date> eventDay = days.startOfDay(*upcoming);
    if (!today || !eventDay)
        return 0;
    return days.difference(*today, *eventDay, UCAL_DATE);
}

bool LunarPhase::isSouthernHemisphere(const icu::TimeZone &zone, const QString &zoneTable)
{
    const auto read = readPrivateFile(zoneTable);
    if (!read)
        return false;
    icu::UnicodeString id;
    zone.getID(id);
    const QString zoneID = fromIcu(id);
    const QString text = QString::fromUtf8(*read);
    // Rows hold tab-separated country code, coordinates and zone name; comment lines and short
    // rows are passed over.
    for (const QStringView line : QStringView(text).split(u'\n', Qt::SkipEmptyParts)) {
        if (line.startsWith(u'#'))
            continue;
        const QList<QStringView> fields = line.split(u'\t', Qt::SkipEmptyParts);
        if (fields.size() < 3)
            continue;
        // The coordinates begin with the latitude's sign, so a leading minus means south. The
        // first row with the zone's name decides.
        if (fields[2] == zoneID)
            return fields[1].startsWith(u'-');
    }
    return false;
}

} // namespace kit
