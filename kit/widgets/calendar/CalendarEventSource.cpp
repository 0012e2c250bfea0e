/*
 * Keeps a list of events current for its views and tells them when it changes. A demand starts the
 * source, which leads to refresh; refresh forms the range, asks the reader, and apply stores the
 * answer and arms the next midnight timer. The running flag, the reading flag and the generation
 * number decide together whether a read may start and whether its answer still counts. Demo mode
 * fills the same event list directly and keeps refresh from reading. The two classes at the end
 * supply a reader and a function that forms the range.
 */
#include "kit/widgets/calendar/CalendarEventSource.h"

#include "kit/foundation/ClockChanges.h"
#include "kit/system/PellmarActivity.h"
#include "kit/widgets/calendar/AgendaRules.h"
#include "kit/widgets/calendar/CalendarMonthGrid.h"

#include <QPointer>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kit {

namespace {

QVariantMap eventMap(const AgendaEvent &event)
{
    QVariantMap map{
        {u"id"_s, event.id},
        {u"title"_s, event.title},
        {u"start"_s, event.start.toDateTime()},
        {u"end"_s, event.end.toDateTime()},
        {u"isAllDay"_s, event.isAllDay},
        {u"calendarTitle"_s, event.calendarTitle},
        {u"color"_s, event.color()},
    };
    if (event.eventIdentifier)
        map.insert(u"eventIdentifier"_s, *event.eventIdentifier);
    if (event.location)
        map.insert(u"location"_s, *event.location);
    // Both call keys are set together, so a view that finds one can use the other.
    if (event.call) {
        map.insert(u"callUrl"_s, event.call->url);
        map.insert(u"callSymbol"_s, AgendaCall::symbol(event.call->service));
    }
    return map;
}

} // namespace

CalendarEventSource::CalendarEventSource(std::unique_ptr<CalendarEventReader> reader, const EventStore &store,
                                         Range range, Scheduler &scheduler, Clock &clock,
                                         CalendarSource calendar, AppLauncher &launcher,
                                         const Triggers &triggers, QObject *parent)
    : QObject(parent)
    , m_reader(std::move(reader))
    , m_store(store)
    , m_range(std::move(range))
    , m_scheduler(scheduler)
    , m_clock(clock)
    , m_calendar(std::move(calendar))
    , m_launcher(launcher)
{
    // Set without a signal, so a view has an access value before the first read.
    m_access = storeAccess();
    // A set clock or a new zone moves today, and a sleep may have slept through a midnight the
    // timer missed: each reads again, and the read's answer arms the next midnight anew.
    const auto readAgain = [guard = QPointer(this)] {
        // The triggers outlive the source, so a callback may come after it is gone; the guard then
        // makes it do nothing.
        if (guard)
            guard->refresh();
    };
    triggers.clockSet.onChange(readAgain);
    triggers.zoneChanged.onChange(readAgain);
    triggers.activity.onWake(readAgain);
}

CalendarEventSource::~CalendarEventSource() = default;

// Maps unknown to denied just as the reader does, so an access looked up here and one that comes
// with a read compare as equal.
AgendaAccess CalendarEventSource::storeAccess() const
{
    const AgendaAccess access = m_store.access();
    return access == AgendaAccess::unknown ? AgendaAccess::denied : access;
}

QString CalendarEventSource::accessName() const
{
    return enumName(m_access);
}

QVariantList CalendarEventSource::eventMaps() const
{
    QVariantList maps;
    maps.reserve(m_events.size());
    for (const AgendaEvent &event : m_events)
        maps.append(eventMap(event));
    return maps;
}

// The pointer leads into m_events and holds until that list next changes. If two events share an
// id, the first in agenda order is found.
const AgendaEvent *CalendarEventSource::shown(const QString &id) const
{
    const auto found = std::find_if(m_events.begin(), m_events.end(), [&id](const AgendaEvent &e) { return e.id == id; });
    return found == m_events.end() ? nullptr : &*found;
}

void CalendarEventSource::openEvent(const QString &id)
{
    if (const AgendaEvent *event = shown(id))
        openEvent(*event);
}

void CalendarEventSource::joinCall(const QString &id)
{
    if (const AgendaEvent *event = shown(id))
        joinCall(*event);
}

void CalendarEventSource::setAccess(AgendaAccess access)
{
    if (m_access == access)
        return;
    m_access = access;
    Q_EMIT accessChanged();
}

QString CalendarEventSource::newDemandKey()
{
    return u"view."_s + m_clock.newID().toString(QUuid::WithoutBraces).toUpper();
}

// Removing a demand does not stop the source directly but leaves that to a timer. Adding one
// cancels the timer, so a view that closes and reopens within the 2 seconds keeps the running
// source and its events.
void CalendarEventSource::demand(const QString &key, bool active)
{
    const DemandChange change = m_demands.set(key, active);
    if (!m_demands.active()) {
        if (change == DemandChange::stopped)
            scheduleStop();
        return;
    }
    m_pendingStop.cancel();
    if (!m_running)
        start();
    else if (change == DemandChange::started && m_access != AgendaAccess::granted)
        refresh(); // a grant given while the source lingered is picked up
}

void CalendarEventSource::scheduleStop()
{
    // Demand is tested again when the timer fires, since it may have come back since the timer was
    // set.
    m_pendingStop = m_scheduler.after(stopDelay, this, [this] {
        if (!m_demands.active())
            stop();
    });
}

void CalendarEventSource::start()
{
    if (m_running)
        return;
    // Must be set before refresh is called below, because refresh returns at once when the source
    // is not running.
    m_running = true;
    Q_EMIT isRunningChanged();
    m_storeChanged = connect(&m_store, &EventStore::changed, this, &CalendarEventSource::refresh);
    refresh();
}

void CalendarEventSource::stop()
{
    if (!m_running)
        return;
    m_running = false;
    // An answer still on its way carries the old number and is ignored. It therefore cannot clear
    // m_reading, which has to be reset here; otherwise the next start would wait for an answer
    // that no longer counts.
    ++m_generation;
    disconnect(m_storeChanged);
    m_midnight.cancel();
    m_pendingStop.cancel();
    m_reading = false;
    m_readAgain = false;
    m_reader->dropStore();
    Q_EMIT isRunningChanged();
}

void CalendarEventSource::refresh()
{
    if (!m_running || isDemo())
        return;
    // Five refreshes during one read set the same flag, so a single further read follows and sees
    // the latest state.
    if (m_reading) {
        m_readAgain = true;
        return;
    }
    m_reading = true;
    ++m_readsStarted;
    const qint64 generation = m_generation;
    const std::optional<std::pair<Date, Date>> range = m_range(clock(m_clock.now()), m_calendar());
    const bool accessOnly = !range;
    m_reader->read(range ? range->first : Date{}, range ? range->second : Date{},
                   [guard = QPointer(this), generation, accessOnly](const CalendarEventReader::Result &result) {
                       // A stale answer leaves before it touches m_reading, because that flag may
                       // by now belong to a newer read.
                       if (!guard || !guard->m_running || guard->m_generation != generation)
                           return;
                       guard->m_reading = false;
                       // Without a range the events are dropped, so apply empties the list but
                       // still takes over the access.
                       guard->apply(accessOnly ? CalendarEventReader::Result{.access = result.access} : result);
                       // Applying the result emits signals whose handlers may delete the source,
                       // so the guard is tested again. The flag is cleared before refresh so that
                       // this read does not cause another after it.
                       if (guard && guard->m_readAgain) {
                           guard->m_readAgain = false;
                           guard->refresh();
                       }
                   });
}

// Access comes first, then events, then the first-read flag, so a handler of hasReadChanged finds
// the access and events of that same read.
void CalendarEventSource::apply(const CalendarEventReader::Result &result)
{
    setAccess(result.access);
    if (m_events != result.events) {
        m_events = result.events;
        Q_EMIT eventsChanged();
    }
    if (!m_hasRead) {
        m_hasRead = true;
        Q_EMIT hasReadChanged();
    }
    armMidnight();
}

void CalendarEventSource::armMidnight()
{
    // Cancelled before the new time is known: if the calendar cannot give tomorrow, no timer is
    // left and the next answer tries again.
    m_midnight.cancel();
    const LocalCalendar calendar = m_calendar();
    const Date now = m_clock.now();
    const std::optional<Date> today = calendar.startOfDay(now);
    const std::optional<Date> tomorrow = today ? calendar.addingDays(*today, 1) : std::nullopt;
    if (!tomorrow)
        return;
    // At 23:59:50 the wait is 10 seconds to midnight plus 1, so 11. The extra second puts the read
    // inside the new day, where startOfDay gives the new date.
    m_midnight = m_scheduler.after(tomorrow->adding(afterMidnight).secondsSince(now), this, [this] { refresh(); });
}

void CalendarEventSource::requestAccess()
{
    if (isDemo())
        return;
    m_reader->requestAccess([guard = QPointer(this)] {
        if (!guard)
            return;
        // The access is looked up when the answer arrives, not when the request was made, so a
        // change in between is seen.
        guard->setAccess(guard->storeAccess());
        if (guard->m_running)
            guard->refresh();
        else
            guard->m_reader->dropStore();
    });
}

void CalendarEventSource::openEvent(const AgendaEvent &)
{
    if (!isDemo())
        openCalendarApp();
}

void CalendarEventSource::openCalendarApp()
{
    if (const std::optional<AppLauncher::Application> app = m_launcher.defaultApplication(u"text/calendar"_s))
        m_launcher.launch(app->desktopId, AppLauncher::Activation::toFront);
}

void CalendarEventSource::joinCall(const AgendaEvent &event)
{
    if (!isDemo() && event.call)
        m_launcher.openUrl(QUrl(event.call->url));
}

void CalendarEventSource::setDemo(std::optional<QList<AgendaEvent>> demo)
{
    // Makes a calendar read in flight stale, so its late answer cannot replace the demo events.
    // The reading flag is reset with it, as in stop.
    ++m_generation;
    m_reading = false;
    m_demo = std::move(demo);
    if (m_demo) {
        setAccess(AgendaAccess::granted);
        // A copy is sorted, so demo() still returns the list in the order it was given.
        QList<AgendaEvent> sorted = *m_demo;
        AgendaRules::sortInAgendaOrder(sorted);
        if (m_events != sorted) {
            m_events = sorted;
            Q_EMIT eventsChanged();
        }
        if (!m_hasRead) {
            m_hasRead = true;
            Q_EMIT hasReadChanged();
        }
        return;
    }
    // Without a demo the source goes back to its state before the first read: no offset, no
    // events, hasRead false. The refresh at the end reads the calendar if the source is running;
    // otherwise the next start does.
    setDemoClockOffset(0);
    if (!m_events.isEmpty()) {
        m_events.clear();
        Q_EMIT eventsChanged();
    }
    if (m_hasRead) {
        m_hasRead = false;
        Q_EMIT hasReadChanged();
    }
    setAccess(storeAccess());
    refresh();
}

// The offset changes what clock() returns in demo mode; it starts no read and leaves the events as
// they are.
void CalendarEventSource::setDemoClockOffset(double seconds)
{
    if (m_demoClockOffset == seconds)
        return;
    m_demoClockOffset = seconds;
    Q_EMIT demoClockOffsetChanged();
}

// The source holds its reader as the base class, whose read is not virtual. It therefore calls the
// read that takes two dates, with the range formed here, and not the agenda reader's own read by
// days.
CalendarAgenda::CalendarAgenda(const EventStore &store, Scheduler &scheduler, Clock &clock,
                               CalendarSource calendar, AppLauncher &launcher, const Triggers &triggers,
                               QObject *parent)
    : CalendarEventSource(
          std::make_unique<CalendarAgendaReader>(store), store,
          [](Date now, const LocalCalendar &local) -> std::optional<std::pair<Date, Date>> {
              const std::optional<Date> from = local.startOfDay(now);
              // The end is exclusive, so at 15:00 on the 1st the range runs from the start of the
              // 1st to the start of the 9th: today and seven more days.
              const std::optional<Date> to = from ? local.addingDays(*from, daysAhead) : std::nullopt;
              if (!from || !to)
                  return std::nullopt;
              return std::pair(*from, *to);
          },
          scheduler, clock, std::move(calendar), launcher, triggers, parent)
{
}

CalendarMonthEvents::CalendarMonthEvents(const EventStore &store, Scheduler &scheduler, Clock &clock,
                                         CalendarSource calendar, AppLauncher &launcher, const Triggers &triggers,
                                         QObject *parent)
    : CalendarEventSource(
          std::make_unique<CalendarMonthReader>(store), store,
          [](Date now, const LocalCalendar &local) -> std::optional<std::pair<Date, Date>> {
              const CalendarMonthGrid::Interval interval = CalendarMonthGrid::interval(now, monthsRead, local);
              // An empty or reversed interval counts as no range, which makes the source read the
              // access alone.
              if (!(interval.start < interval.end))
                  return std::nullopt;
              return std::pair(interval.start, interval.end);
          },
          scheduler, clock, std::move(calendar), launcher, triggers, parent)
{
}

} // namespace kit
