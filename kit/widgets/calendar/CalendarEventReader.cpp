/*
 * Fetches a store's events for a range on a worker queue and hands back sorted agenda records. A
 * read posts readNow to the queue and then passes its result to the reader's own thread as a
 * queued call, so a completion runs there and not on the worker. Access requests and store drops
 * post to the same queue, which gives them their place among the reads. The agenda reader turns a
 * number of days into a range first, while the month reader takes its range as given.
 */
#include "kit/widgets/calendar/CalendarEventReader.h"

#include "kit/concurrency/Worker.h"
#include "kit/widgets/calendar/AgendaRules.h"

#include <algorithm>

namespace kit {

CalendarEventReader::CalendarEventReader(QString label, const EventStore &store, QObject *parent)
    : QObject(parent)
    , m_label(std::move(label))
    , m_store(store)
    , m_queue(std::make_unique<Worker>(m_label, Worker::finish))
{
}

CalendarEventReader::~CalendarEventReader() = default;

bool CalendarEventReader::isKept(const CalendarEvent &event)
{
    // An event without attendees passes the test below, and another attendee's decline does not
    // hide it.
    if (event.status == CalendarEvent::Status::canceled)
        return false;
    return std::none_of(event.attendees.begin(), event.attendees.end(), [](const CalendarEvent::Attendee &attendee) {
        return attendee.isCurrentUser && attendee.participation == CalendarEvent::Participation::declined;
    });
}

CalendarEventReader::Result CalendarEventReader::readNow(const EventStore &store, Date from, Date to)
{
    const AgendaAccess access = store.access();
    // Unknown is reported as denied, and the events are not asked for unless access is granted.
    if (access != AgendaAccess::granted)
        return {.access = access == AgendaAccess::unknown ? AgendaAccess::denied : access};
    Result result{.access = AgendaAccess::granted};
    for (const CalendarEvent &event : store.events(from, to)) {
        if (!isKept(event))
            continue;
        if (std::optional<AgendaEvent> record = AgendaEvent::from(event))
            result.events.append(std::move(*record));
    }
    AgendaRules::sortInAgendaOrder(result.events);
    return result;
}

void CalendarEventReader::read(Date from, Date to, Completion completion)
{
    m_queue->post([this, from, to, completion = std::move(completion)] {
        Result result = readNow(m_store, from, to);
        // With this reader as context, Qt drops the call if the reader is destroyed before it
        // runs.
        QMetaObject::invokeMethod(
            this, [completion, result = std::move(result)] { completion(result); }, Qt::QueuedConnection);
    });
}

void CalendarEventReader::requestAccess(std::function<void()> completion)
{
    m_queue->post([this, completion = std::move(completion)] {
        QMetaObject::invokeMethod(this, completion, Qt::QueuedConnection);
    });
}

void CalendarEventReader::dropStore()
{
    m_queue->post([] {});
}

CalendarAgendaReader::CalendarAgendaReader(const EventStore &store, QObject *parent)
    : CalendarEventReader(QString(queueLabel), store, parent)
{
}

void CalendarAgendaReader::read(Date now, qint64 days, const LocalCalendar &calendar, Completion completion)
{
    const std::optional<Date> from = calendar.startOfDay(now);
    // The end is exclusive: 8 days from the start of today end where the ninth day begins.
    const std::optional<Date> to = from ? calendar.addingDays(*from, days) : std::nullopt;
    if (from && to) {
        CalendarEventReader::read(*from, *to, std::move(completion));
        return;
    }
    // No range: the access alone, with no events, in order with the reads before it.
    const Completion accessOnly = [completion = std::move(completion)](const Result &result) {
        completion({.access = result.access});
    };
    // The bounds carry no meaning here, since the completion above discards whatever events they
    // give.
    CalendarEventReader::read(Date{}, Date{}, accessOnly);
}

CalendarMonthReader::CalendarMonthReader(const EventStore &store, QObject *parent)
    : CalendarEventReader(QString(queueLabel), store, parent)
{
}

} // namespace kit
