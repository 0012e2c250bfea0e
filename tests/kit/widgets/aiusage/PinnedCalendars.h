#pragma once

#include "kit/foundation/Date.h"
#include "kit/foundation/LocalCalendar.h"

#include <QDateTime>
#include <QLocale>
#include <QTimeZone>

// The calendars the usage tests pin: United States weeks start on Sunday, British and German
// ones on Monday; Berlin and New York change to and from summer time on different days.
inline kit::LocalCalendar pinnedCalendar(const char *locale, const char *zone)
{
    return kit::LocalCalendar{QLocale(QString::fromLatin1(locale)), QTimeZone(zone)};
}

inline kit::Date localTime(const kit::LocalCalendar &calendar, QDate day, QTime time)
{
    return kit::Date::fromDateTime(QDateTime(day, time, calendar.zone));
}

inline kit::Date utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return kit::Date::fromDateTime(QDateTime(QDate(year, month, day), QTime(hour, minute, second), QTimeZone::utc()));
}
