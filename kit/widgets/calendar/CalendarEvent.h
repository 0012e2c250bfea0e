#pragma once

#include "kit/foundation/Date.h"
#include "kit/widgets/calendar/AgendaColor.h"

#include <QList>
#include <QString>

#include <optional>

namespace kit {

// One occurrence of an event as a calendar store hands it over, before the agenda settles its
// title, place, identity and call. Nothing here is trusted: any field may be missing.
struct CalendarEvent {
    enum class Status { none, confirmed, tentative, canceled };
    enum class Participation { unknown, pending, accepted, declined, tentative, delegated, completed, inProcess };

    struct Attendee {
        std::optional<QString> name;
        std::optional<QString> address;
        Participation participation = Participation::unknown;
        // The attendee is the user whose calendar this is.
        bool isCurrentUser = false;
        friend bool operator==(const Attendee &, const Attendee &) = default;
    };

    // Shared by every occurrence of a repeating event.
    QString uid;
    // What opens the event in a calendar application; none when the store has none.
    std::optional<QString> eventIdentifier;
    std::optional<Date> start;
    std::optional<Date> end;
    bool isAllDay = false;
    std::optional<QString> title;
    std::optional<QString> location;
    // The event's link field, as absolute text.
    std::optional<QString> url;
    std::optional<QString> notes;
    // Both none when the event has no calendar.
    std::optional<QString> calendarTitle;
    // sRGB; none when the calendar has no colour that can be shown in sRGB.
    std::optional<AgendaColor> calendarColor;
    Status status = Status::none;
    QList<Attendee> attendees;

    friend bool operator==(const CalendarEvent &, const CalendarEvent &) = default;
};

} // namespace kit
