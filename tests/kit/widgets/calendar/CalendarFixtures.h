#pragma once

#include "kit/foundation/LocalCalendar.h"
#include "kit/system/PellmarActivity.h"
#include "kit/widgets/calendar/AgendaEvent.h"
#include "kit/widgets/calendar/CalendarEventSource.h"
#include "platform/fake/FakeActivitySource.h"
#include "platform/fake/FakeClockChanges.h"

#include <QDateTime>
#include <QLocale>
#include <QTimeZone>

// The calendars the agenda tests pin, and events placed by the clock time of their zone.
inline kit::LocalCalendar calendarOf(const char *locale, const char *zone)
{
    return kit::LocalCalendar{QLocale(QString::fromLatin1(locale)), QTimeZone(zone)};
}

inline kit::Date clock(const kit::LocalCalendar &calendar, QDate day, QTime time)
{
    return kit::Date::fromDateTime(QDateTime(day, time, calendar.zone));
}

inline kit::AgendaEvent timedEvent(const char *id, kit::Date start, kit::Date end, const char *title = "Event")
{
    return kit::AgendaEvent{.id = QString::fromLatin1(id), .title = QString::fromUtf8(title), .start = start, .end = end};
}

inline kit::AgendaEvent allDayEvent(const char *id, kit::Date start, kit::Date end)
{
    kit::AgendaEvent event = timedEvent(id, start, end);
    event.isAllDay = true;
    return event;
}

// What tells a source to read again, sent by hand: the clock set, the zone changed, a wake.
struct FakeCalendarTriggers {
    platform::FakeClockChanges clockSet;
    platform::FakeClockChanges zoneChanged;
    platform::FakeActivitySource system;
    kit::PellmarActivity activity;

    explicit FakeCalendarTriggers(kit::Scheduler &scheduler) : activity({&system}, scheduler) {}

    kit::CalendarEventSource::Triggers triggers() { return {clockSet, zoneChanged, activity}; }
};
