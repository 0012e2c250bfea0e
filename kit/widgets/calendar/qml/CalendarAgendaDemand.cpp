/*
 * Ties an item's demand, under one key, to whichever calendar source it currently has.
 */
#include "kit/widgets/calendar/qml/CalendarAgendaDemand.h"

namespace kit {

CalendarAgendaDemand::CalendarAgendaDemand(QQuickItem *parent) : DemandItem(parent) {}

CalendarAgendaDemand::~CalendarAgendaDemand()
{
    release();
}

void CalendarAgendaDemand::setSource(CalendarEventSource *source)
{
    if (m_source == source)
        return;
    // Must come before the assignment, because tell reaches the source through m_source and would
    // otherwise address the new one.
    release();
    m_source = source;
    if (m_source && key().isEmpty())
        setKey(m_source->newDemandKey());
    Q_EMIT sourceChanged();
    follow();
}

void CalendarAgendaDemand::tell(bool on)
{
    if (m_source)
        m_source->demand(key(), on);
}

} // namespace kit
