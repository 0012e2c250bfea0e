#pragma once

#include "kit/widgets/calendar/CalendarEventSource.h"

#include <QObject>
#include <QtQml/qqml.h>

namespace kit {

// The sources as types of the module, so views can declare `required property CalendarAgenda
// agenda` and read its events typed. The host makes every source and hands it to the views;
// none can be made from QML.
struct CalendarEventSourceType {
    Q_GADGET
    QML_FOREIGN(kit::CalendarEventSource)
    QML_NAMED_ELEMENT(CalendarEventSource)
    QML_UNCREATABLE("made by the host")
};

struct CalendarAgendaType {
    Q_GADGET
    QML_FOREIGN(kit::CalendarAgenda)
    QML_NAMED_ELEMENT(CalendarAgenda)
    QML_UNCREATABLE("made by the host")
};

struct CalendarMonthEventsType {
    Q_GADGET
    QML_FOREIGN(kit::CalendarMonthEvents)
    QML_NAMED_ELEMENT(CalendarMonthEvents)
    QML_UNCREATABLE("made by the host")
};

} // namespace kit
