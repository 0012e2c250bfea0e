#pragma once

#include "kit/foundation/Date.h"

#include <QString>

#include <optional>
#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class Calendar;
class TimeZone;
U_NAMESPACE_END

namespace kit {

// The Moon's phase at a moment, as a moon-phase widget shows it. The angle is 0 at new moon,
// 90 at first quarter, 180 at full moon and 270 at last quarter, growing through the lunation
// (180° less Meeus's phase angle, from his low-precision formula and mean elements). Event
// moments come from Meeus's new and full moon algorithm cut to its fifteen largest terms;
// they are dynamical time taken as universal time.
struct LunarPhase {
    // Degrees in [0, 360).
    double angle = 0;

    // The two events whose moments the widget counts down to, with the fraction of the
    // lunation index each stands for.
    enum class Event { newMoon, fullMoon };
    static double rawValue(Event event) { return event == Event::fullMoon ? 0.5 : 0.0; }
    // Exactly 0 (or −0) and 0.5 name an event; any other number names none.
    static std::optional<Event> eventFromRawValue(double raw);

    // The phase at a moment; a moment that is not finite has the angle 0.
    static LunarPhase at(Date moment);
    // The angle in [0, 360); an angle that is not finite becomes 0.
    static double normalized(double degrees);

    // The lit fraction, 0 to 1, and the same in whole percent.
    double illumination() const;
    int illuminationPercent() const;
    bool isWaxing() const { return angle < 180; }
    // The band of the eight phases, 0 (new) to 7 (waning crescent), its name and the name of
    // its symbol picture.
    int phaseIndex() const;
    QString name() const;
    QString symbolName() const;

    // The first event of the kind strictly after the moment, and the last one at or before
    // it; nothing for a moment that is not finite.
    static std::optional<Date> next(Event event, Date after);
    static std::optional<Date> previous(Event event, Date before);
    // Whole calendar days from the moment's day to the day of the next such event.
    static int daysUntil(Event event, Date from, const icu::Calendar &calendar);
    // Whether the zone's reference point in the zone table lies south of the equator. An
    // unreadable table, or a zone it does not list, says no.
    static bool isSouthernHemisphere(const icu::TimeZone &zone,
                                     const QString &zoneTable = QStringLiteral("/usr/share/zoneinfo/zone.tab"));
    // The Julian day of the new moon (integral k) or full moon (k + 0.5) of lunation k,
    // counted from the new moon of 2000 January 6.
    static double eventJulianDay(double k);

    friend bool operator==(const LunarPhase &, const LunarPhase &) = default;
};

} // namespace kit
