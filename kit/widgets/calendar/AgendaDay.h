#pragma once

#include "kit/foundation/Date.h"
#include "kit/widgets/calendar/AgendaEvent.h"

#include <QList>

namespace kit {

// One day of an agenda: when it starts, and its events in agenda order.
struct AgendaDay {
    Date date;
    QList<AgendaEvent> events;

    friend bool operator==(const AgendaDay &, const AgendaDay &) = default;
};

} // namespace kit
