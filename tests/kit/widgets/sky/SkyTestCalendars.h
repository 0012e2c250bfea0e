#pragma once

#include "kit/foundation/Date.h"

#include <QDateTime>
#include <QTimeZone>

#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <memory>

// The day and sky tests name their zones and locales; nothing depends on the machine's.
inline std::unique_ptr<icu::Calendar> skyCalendar(const char *zone, const char *locale = "en_US")
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(
        icu::Calendar::createInstance(icu::TimeZone::createTimeZone(zone), icu::Locale(locale), status));
    return calendar;
}

inline std::unique_ptr<icu::TimeZone> skyZone(const char *zone)
{
    return std::unique_ptr<icu::TimeZone>(icu::TimeZone::createTimeZone(zone));
}

// A wall-clock time in a zone as a moment.
inline kit::Date skyTime(const char *zone, int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return kit::Date::fromDateTime(
        QDateTime(QDate(year, month, day), QTime(hour, minute, second), QTimeZone(QByteArray(zone))));
}

inline kit::Date utcTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return skyTime("UTC", year, month, day, hour, minute, second);
}

// The moment as "yyyy-MM-dd HH:mm:ss" in a zone, for readable comparisons.
inline QString skyText(kit::Date moment, const char *zone = "UTC")
{
    return moment.toDateTime().toTimeZone(QTimeZone(QByteArray(zone))).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}
