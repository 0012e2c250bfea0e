#pragma once

#include "kit/foundation/Date.h"

#include <QString>
#include <QStringView>

#include <unicode/calendar.h>
#include <unicode/datefmt.h>
#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <map>
#include <memory>
#include <optional>

namespace kit {

// Day arithmetic of the day and sky widgets on a private copy of the caller's calendar: ICU's
// calendars change as they are asked, and the caller's must stay as it was. Every question
// about a moment that is not finite, or lies beyond any calendar's years, has no answer.
class CalendarDays {
public:
    explicit CalendarDays(const icu::Calendar &calendar);
    // A Gregorian calendar in the zone, for the parts that count days in a zone only.
    explicit CalendarDays(const icu::TimeZone &zone);

    // The moment as ICU's milliseconds since 1970, when it can be one.
    static std::optional<UDate> millis(Date moment);
    static Date fromMillis(UDate millis) { return Date::fromUnixSeconds(millis / 1000.0); }

    // The first instant of the local day holding the moment: midnight, or the first instant
    // after it on a day whose midnight the clock skips.
    std::optional<Date> startOfDay(Date moment);
    // The start of the day `days` after the day starting at `dayStart`. A step the calendar
    // refuses is made as 86,400 seconds a day instead.
    Date dayAfter(Date dayStart, int days = 1);
    // The value of one field at the moment.
    std::optional<int> field(Date moment, UCalendarDateFields field);
    // The whole calendar units of `field` from `from` to `to` (negative backwards); 0 when the
    // calendar cannot say.
    int difference(Date from, Date to, UCalendarDateFields field);
    // The calendar's own weekday of the moment, 1 (Sunday) to 7.
    std::optional<int> weekday(Date moment) { return field(moment, UCAL_DAY_OF_WEEK); }
    // The moment of a date with no time of day set; the calendar rolls an impossible day on
    // into the next month, so callers check the month they get back.
    std::optional<Date> dateOf(int year, int month, int day);

    // The locale the calendar was made for, with its calendar kind spelled out so that
    // formatting it reads that calendar's symbols (Hebrew month names, for one).
    icu::Locale locale() const;
    // The moment formatted with the locale's pattern for a skeleton of fields ("y", "MMM").
    // Each skeleton's formatter is made once for the life of this object.
    QString format(Date moment, const QString &skeleton);

    icu::Calendar &calendar() { return *m_calendar; }

private:
    bool setMoment(Date moment);

    std::unique_ptr<icu::Calendar> m_calendar;
    std::unique_ptr<icu::DateTimePatternGenerator> m_patterns;
    std::map<QString, std::shared_ptr<icu::DateFormat>> m_formats;
};

} // namespace kit
