#pragma once

#include "kit/foundation/Date.h"
#include "kit/foundation/LocalCalendar.h"
#include "kit/widgets/calendar/AgendaAccess.h"
#include "kit/widgets/calendar/AgendaEvent.h"
#include "kit/widgets/calendar/EventStore.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

namespace kit {

class Worker;

// Reads a calendar store off the UI thread on one serial queue of its own: the access the store
// gives, and the events of a range that the user did not cancel or decline, made agenda records
// in agenda order. Answers come back on the reader's thread, in the order the reads were asked.
// The store belongs to the host and must outlive the reader.
class CalendarEventReader : public QObject {
public:
    struct Result {
        AgendaAccess access = AgendaAccess::notAsked;
        QList<AgendaEvent> events;
        friend bool operator==(const Result &, const Result &) = default;
    };
    using Completion = std::function<void(const Result &result)>;

    CalendarEventReader(QString label, const EventStore &store, QObject *parent = nullptr);
    ~CalendarEventReader() override;

    // Reads [from, to) on the queue and answers on this thread.
    void read(Date from, Date to, Completion completion);
    // The read itself, on any thread: nothing without access; cancelled events and those the
    // user declined left out; records the agenda cannot show skipped; agenda order.
    static Result readNow(const EventStore &store, Date from, Date to);
    // Whether an event stays: not cancelled, and not declined by the user.
    static bool isKept(const CalendarEvent &event);
    // Files ask no one for access: the answer comes after every read asked before it, so the
    // next read sees the store as it is then.
    void requestAccess(std::function<void()> completion);
    // The store keeps nothing between reads; this only keeps the queue's order.
    void dropStore();

    const QString &label() const { return m_label; }

private:
    QString m_label;
    const EventStore &m_store;
    // Last, so its thread has ended before anything a read reports to goes.
    std::unique_ptr<Worker> m_queue;
};

// The agenda's reader: `days` calendar days from the start of the day of `now`.
class CalendarAgendaReader final : public CalendarEventReader {
public:
    static constexpr QLatin1StringView queueLabel{"app.orlanthe.kit.calendar-agenda"};

    explicit CalendarAgendaReader(const EventStore &store, QObject *parent = nullptr);

    // `granted` and no events when the calendar cannot say where the range ends.
    void read(Date now, qint64 days, const LocalCalendar &calendar, Completion completion);
};

// The month view's reader: the range its grid asks for.
class CalendarMonthReader final : public CalendarEventReader {
public:
    static constexpr QLatin1StringView queueLabel{"app.orlanthe.kit.calendar-month"};

    explicit CalendarMonthReader(const EventStore &store, QObject *parent = nullptr);
};

} // namespace kit
