#pragma once

#include "kit/foundation/Date.h"
#include "kit/widgets/calendar/AgendaCall.h"
#include "kit/widgets/calendar/AgendaColor.h"
#include "kit/widgets/calendar/CalendarEvent.h"

#include <QColor>
#include <QString>

#include <optional>

namespace kit {

// One occurrence of a calendar event, ready for an agenda: trimmed title, shown place, the
// first video call found in it, and an identity unique per occurrence.
struct AgendaEvent {
    // How long before its start an event's call can be joined.
    static constexpr double joinLead = 600;

    // The event's uid, "@", and the occurrence's start in seconds since 2001 ("…@726000000.0").
    QString id;
    std::optional<QString> eventIdentifier;
    QString title;
    Date start;
    Date end;
    bool isAllDay = false;
    // The place's non-blank lines joined by ", "; none when blank or nothing but one link.
    std::optional<QString> location;
    // Empty when the event has no calendar.
    QString calendarTitle;
    std::optional<AgendaColor> calendarColor;
    std::optional<AgendaCall> call;

    // None for an event without a start or an end that is a finite moment.
    static std::optional<AgendaEvent> from(const CalendarEvent &event);
    // The identity of an occurrence of the event with `uid` starting at `start`.
    static QString occurrenceID(QStringView uid, Date start);
    // The shown place of a location text.
    static std::optional<QString> shownLocation(QStringView location);

    QColor color() const { return calendarColor ? calendarColor->color() : AgendaColor::systemRed(); }
    bool isHappening(Date now) const { return start <= now && now < end; }
    bool hasEnded(Date now) const { return end <= now; }
    bool isJoinable(Date now) const { return call && !isAllDay && now >= start.adding(-joinLead) && now < end; }
    // Starts before `to` and ends after `from`, or, of zero length, starts at or after `from`.
    bool overlaps(Date from, Date to) const { return start < to && (end > from || start >= from); }

    friend bool operator==(const AgendaEvent &, const AgendaEvent &) = default;
};

} // namespace kit
