#pragma once

#include "kit/foundation/Date.h"
#include "kit/widgets/calendar/AgendaAccess.h"
#include "kit/widgets/calendar/CalendarEvent.h"

#include <QList>
#include <QObject>

namespace kit {

// The user's calendars as the calendar readers see them. `access` and `events` may be called
// from the readers' own threads; `changed` is told on the thread the store lives on whenever
// the calendars may have changed.
class EventStore : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // `notAsked` when there is no calendar at all, `denied` when there are calendars and none
    // can be read, `granted` otherwise.
    virtual AgendaAccess access() const = 0;
    // Every occurrence that overlaps [from, to), in no particular order.
    virtual QList<CalendarEvent> events(Date from, Date to) const = 0;

Q_SIGNALS:
    void changed();
};

} // namespace kit
