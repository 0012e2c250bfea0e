#pragma once

#include "kit/widgets/calendar/EventStore.h"

#include <atomic>
#include <mutex>

namespace platform {

// The calendars for tests: the test sets the access and the events, and `change` tells the
// readers. `reads` counts the calls of `events`, from any thread.
class FakeEventStore final : public kit::EventStore {
public:
    using kit::EventStore::EventStore;

    kit::AgendaAccess access() const override { return m_access.load(); }
    QList<kit::CalendarEvent> events(kit::Date from, kit::Date to) const override
    {
        ++m_reads;
        const std::lock_guard lock(m_mutex);
        QList<kit::CalendarEvent> overlapping;
        for (const kit::CalendarEvent &event : m_events) {
            if (event.start && event.end && *event.start < to && (*event.end > from || *event.start >= from))
                overlapping.append(event);
        }
        return overlapping;
    }

    void setAccess(kit::AgendaAccess access) { m_access = access; }
    void setEvents(QList<kit::CalendarEvent> events)
    {
        const std::lock_guard lock(m_mutex);
        m_events = std::move(events);
    }
    void change() { Q_EMIT changed(); }
    int reads() const { return m_reads.load(); }

private:
    std::atomic<kit::AgendaAccess> m_access{kit::AgendaAccess::granted};
    mutable std::mutex m_mutex;
    QList<kit::CalendarEvent> m_events;
    mutable std::atomic<int> m_reads{0};
};

} // namespace platform
