#pragma once

#include "kit/concurrency/Demand.h"
#include "kit/concurrency/ScheduledWork.h"
#include "kit/concurrency/Scheduler.h"
#include "kit/foundation/AppLauncher.h"
#include "kit/foundation/Clock.h"
#include "kit/foundation/LocalCalendar.h"
#include "kit/widgets/calendar/AgendaAccess.h"
#include "kit/widgets/calendar/AgendaEvent.h"
#include "kit/widgets/calendar/CalendarEventReader.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace kit {

class ClockChanges;
class PellmarActivity;

// Calendar events for views, read only while some view demands them: the first demand starts
// the source (a read, and reads again when the store changes, when the clock is set, the time
// zone changes or the computer wakes, at each refresh asked for and just after each local
// midnight); when the last demand goes it stops `stopDelay` seconds later
// unless a demand comes back. One read is in flight at a time and any number of refreshes
// during it make one more; a stop turns a read in flight stale. Only changed values are told.
// A demo list replaces the calendar and lets an offset move the source's clock. The host makes
// the sources; the agenda's and the month view's differ only in their reader and range.
class CalendarEventSource : public QObject {
    Q_OBJECT
    // For views: the access by its case name ("notAsked", "denied", "granted"), the events as
    // maps whose keys are the record's fields (dates as date-times, the colour as a colour,
    // "callUrl" and "callSymbol" for a call; an absent value is left out).
    Q_PROPERTY(QString access READ accessName NOTIFY accessChanged)
    Q_PROPERTY(QVariantList events READ eventMaps NOTIFY eventsChanged)
    Q_PROPERTY(bool hasRead READ hasRead NOTIFY hasReadChanged)
    Q_PROPERTY(bool isRunning READ isRunning NOTIFY isRunningChanged)
    Q_PROPERTY(double demoClockOffset READ demoClockOffset NOTIFY demoClockOffsetChanged)
public:
    static constexpr double stopDelay = 2.0;
    // The midnight read comes this long after the day begins.
    static constexpr double afterMidnight = 1.0;

    // The range read at `now`; none when the calendar cannot say (then only the access is read).
    using Range = std::function<std::optional<std::pair<Date, Date>>(Date now, const LocalCalendar &calendar)>;
    using CalendarSource = std::function<LocalCalendar()>;
    // What tells a running source that the day it read may have moved under it. Each must
    // outlive the source; a stopped source hears them and reads nothing.
    struct Triggers {
        ClockChanges &clockSet;
        ClockChanges &zoneChanged;
        PellmarActivity &activity;
    };

    CalendarEventSource(std::unique_ptr<CalendarEventReader> reader, const EventStore &store, Range range,
                        Scheduler &scheduler, Clock &clock, CalendarSource calendar, AppLauncher &launcher,
                        const Triggers &triggers, QObject *parent = nullptr);
    ~CalendarEventSource() override;

    AgendaAccess access() const { return m_access; }
    QString accessName() const;
    const QList<AgendaEvent> &events() const { return m_events; }
    QVariantList eventMaps() const;
    bool hasRead() const { return m_hasRead; }
    bool isRunning() const { return m_running; }
    int demandCount() const { return int(m_demands.wants().size()); }
    bool holds(const QString &key) const { return m_demands.holds(key); }
    // A key of its own for one view's demand: "view." and a new upper-case UUID.
    QString newDemandKey();

    // Adds (`active`) or removes the demand of `key`.
    void demand(const QString &key, bool active);
    // Reads again when running and not in demo mode: the store, the clock, the time zone or the
    // day changed, or the computer woke.
    void refresh();
    // Looks at the access again: the answer is told, and a running source reads.
    Q_INVOKABLE void requestAccess();
    // Calendar files need no permission, so there are no settings to open.
    Q_INVOKABLE void openSettings() {}

    // Calendar files have no address that opens one event, so an event opens the calendar
    // application; nothing in demo mode.
    void openEvent(const AgendaEvent &event);
    // The desktop's application for calendars, brought to the front; nothing when there is none.
    Q_INVOKABLE void openCalendarApp();
    // Opens the event's call, only one the agenda recognised; nothing in demo mode.
    void joinCall(const AgendaEvent &event);
    // The same for views, by the event's "id" among the events shown; an unknown id does nothing.
    Q_INVOKABLE void openEvent(const QString &id);
    Q_INVOKABLE void joinCall(const QString &id);

    const std::optional<QList<AgendaEvent>> &demo() const { return m_demo; }
    void setDemo(std::optional<QList<AgendaEvent>> demo);
    double demoClockOffset() const { return m_demoClockOffset; }
    void setDemoClockOffset(double seconds);
    bool isDemo() const { return m_demo.has_value(); }
    // The source's now: in demo mode moved by the offset.
    Date clock(Date date) const { return isDemo() ? date.adding(m_demoClockOffset) : date; }
    // How many reads were started, and whether one is in flight, for the tests of the rules.
    int readsStarted() const { return m_readsStarted; }
    bool isReading() const { return m_reading; }

Q_SIGNALS:
    void accessChanged();
    void eventsChanged();
    void hasReadChanged();
    void isRunningChanged();
    void demoClockOffsetChanged();

private:
    void start();
    void stop();
    void scheduleStop();
    void apply(const CalendarEventReader::Result &result);
    void armMidnight();
    void setAccess(AgendaAccess access);
    AgendaAccess storeAccess() const;
    const AgendaEvent *shown(const QString &id) const;

    std::unique_ptr<CalendarEventReader> m_reader;
    const EventStore &m_store;
    Range m_range;
    Scheduler &m_scheduler;
    Clock &m_clock;
    CalendarSource m_calendar;
    AppLauncher &m_launcher;

    AgendaAccess m_access = AgendaAccess::unknown;
    QList<AgendaEvent> m_events;
    bool m_hasRead = false;
    bool m_running = false;
    std::optional<QList<AgendaEvent>> m_demo;
    double m_demoClockOffset = 0;
    Demand<> m_demands;
    QMetaObject::Connection m_storeChanged;
    ScheduledWork m_midnight;
    ScheduledWork m_pendingStop;
    bool m_reading = false;
    bool m_readAgain = false;
    qint64 m_generation = 0;
    int m_readsStarted = 0;
};

// The agenda: today and the seven days after it.
class CalendarAgenda final : public CalendarEventSource {
    Q_OBJECT
public:
    static constexpr qint64 daysAhead = 8;
    CalendarAgenda(const EventStore &store, Scheduler &scheduler, Clock &clock, CalendarSource calendar,
                   AppLauncher &launcher, const Triggers &triggers, QObject *parent = nullptr);
};

// The month view's events: the month grid's range over three months.
class CalendarMonthEvents final : public CalendarEventSource {
    Q_OBJECT
public:
    static constexpr qint64 monthsRead = 3;
    CalendarMonthEvents(const EventStore &store, Scheduler &scheduler, Clock &clock, CalendarSource calendar,
                        AppLauncher &launcher, const Triggers &triggers, QObject *parent = nullptr);
};

} // namespace kit
