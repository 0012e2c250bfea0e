/*
 * Orders, groups and shortens lists of agenda events, and works out when the result next goes out
 * of date. Two orders are in use: the full agenda order puts all-day events first, while the order
 * by start serves the functions that look ahead and leave all-day events out. The look-ahead list
 * feeds the choice of the focus event, and both together feed the up-next list. The refresh
 * schedule is built by asking for the next change again and again, each time from the change found
 * before.
 */
#include "kit/widgets/calendar/AgendaRules.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace kit::AgendaRules {

namespace {

// -1, 0 or 1 by the code points of the texts' composed forms; canonically equivalent texts are
// equal. Texts without marks that composition could change are compared as they stand.
int compareTexts(const QString &a, const QString &b)
{
    if (a == b)
        return 0;
    // Comparing code points differs from comparing UTF-16 units: U+1F600 is stored as surrogates
    // starting with 0xD83D, which would sort before U+FF01 although its code point is larger.
    const QList<uint> left = a.normalized(QString::NormalizationForm_C).toUcs4();
    const QList<uint> right = b.normalized(QString::NormalizationForm_C).toUcs4();
    if (left == right)
        return 0;
    return std::lexicographical_compare(left.begin(), left.end(), right.begin(), right.end()) ? -1 : 1;
}

bool startOrder(const AgendaEvent &a, const AgendaEvent &b)
{
    if (a.start != b.start)
        return a.start < b.start;
    if (a.end != b.end)
        return a.end < b.end;
    return compareTexts(a.id, b.id) < 0;
}

// Steps by a calendar day and then snaps to that day's start, so the result does not depend on the
// day being 24 hours long.
std::optional<Date> nextDayStart(Date dayStart, const LocalCalendar &calendar)
{
    const std::optional<Date> next = calendar.addingDays(dayStart, 1);
    return next ? calendar.startOfDay(*next) : std::nullopt;
}

} // namespace

bool precedes(const AgendaEvent &a, const AgendaEvent &b)
{
    if (a.isAllDay != b.isAllDay)
        return a.isAllDay;
    if (a.start != b.start)
        return a.start < b.start;
    if (a.end != b.end)
        return a.end < b.end;
    if (const int titles = compareTexts(a.title, b.title); titles != 0)
        return titles < 0;
    return compareTexts(a.id, b.id) < 0;
}

void sortInAgendaOrder(QList<AgendaEvent> &events)
{
    std::stable_sort(events.begin(), events.end(), precedes);
}

QList<AgendaDay> days(const QList<AgendaEvent> &events, Date from, qint64 count, const LocalCalendar &calendar)
{
    QList<AgendaDay> result;
    std::optional<Date> dayStart = calendar.startOfDay(from);
    for (qint64 i = 0; i < count && dayStart; ++i) {
        const std::optional<Date> nextStart = nextDayStart(*dayStart, calendar);
        // Each day has to begin later than the one before; a calendar that cannot move forward
        // ends the list early instead of repeating a day.
        if (!nextStart || *nextStart <= *dayStart)
            break;
        AgendaDay day{*dayStart, {}};
        // An event that crosses midnight lands in each day it touches: one from 23:00 to 01:00 is
        // listed on both days. One that ends exactly at midnight stays out of the following day.
        for (const AgendaEvent &event : events)
            if (event.overlaps(*dayStart, *nextStart))
                day.events.append(event);
        sortInAgendaOrder(day.events);
        result.append(std::move(day));
        dayStart = nextStart;
    }
    return result;
}

QList<AgendaEvent> timedAhead(const QList<AgendaEvent> &events, Date now)
{
    QList<AgendaEvent> ahead;
    std::copy_if(events.begin(), events.end(), std::back_inserter(ahead),
                 [now](const AgendaEvent &event) { return !event.isAllDay && event.end > now; });
    std::stable_sort(ahead.begin(), ahead.end(), startOrder);
    return ahead;
}

// Walks the list sorted by start, so the last event already begun wins as the current one and the
// first not yet begun as the next. With one event from 9:00 to 10:00 and another at 9:30, the
// later one has the focus from the outset; were it to start at 10:00, the first would keep it
// until it ends. The pointers refer into the local list, so the result is copied out before
// returning.
std::optional<AgendaEvent> focus(const QList<AgendaEvent> &events, Date now)
{
    const QList<AgendaEvent> ahead = timedAhead(events, now);
    const AgendaEvent *current = nullptr;
    const AgendaEvent *next = nullptr;
    for (const AgendaEvent &event : ahead) {
        if (event.start <= now)
            current = &event;
        else if (!next)
            next = &event;
    }
    if (current && next)
        return current->end <= next->start ? *current : *next;
    if (current)
        return *current;
    if (next)
        return *next;
    return std::nullopt;
}

QList<AgendaEvent> upNext(const QList<AgendaEvent> &events, Date now, qint64 limit)
{
    if (limit <= 0)
        return {};
    const std::optional<AgendaEvent> first = focus(events, now);
    if (!first)
        return {};
    QList<AgendaEvent> result{*first};
    for (const AgendaEvent &event : timedAhead(events, now)) {
        if (result.size() >= limit)
            break;
        // Besides the focus, only events still to start qualify, so other events under way are
        // left out, as is one that shares the focus's id.
        if (event.id != first->id && event.start > now && event.start >= first->start)
            result.append(event);
    }
    return result;
}

std::pair<QList<AgendaEvent>, qint64> trimmed(const QList<AgendaEvent> &events, qint64 limit, Date now)
{
    if (limit >= events.size())
        return {events, 0};
    // One row is given up for the notice of hidden events. With 8 events and a limit of 5, 4 rows
    // are kept and up to 4 ended timed events are skipped; if only 2 have ended, the next 4 events
    // are shown and 4 count as hidden. A limit of 0 or less shows none.
    const qint64 keep = std::max<qint64>(limit - 1, 0);
    // The first ended timed events in list order leave, as many as are too many; one pass, so
    // a long list costs no more than reading it.
    qint64 excess = events.size() - keep;
    QList<AgendaEvent> shown;
    for (const AgendaEvent &event : events) {
        if (shown.size() >= keep)
            break;
        if (excess > 0 && !event.isAllDay && event.hasEnded(now)) {
            --excess;
            continue;
        }
        shown.append(event);
    }
    const qint64 hidden = events.size() - shown.size();
    return {std::move(shown), hidden};
}

AgendaCountdown countdown(const AgendaEvent &event, Date now, const LocalCalendar &calendar)
{
    if (event.end <= now)
        return AgendaCountdown::over();
    if (event.start <= now)
        return event.isAllDay ? AgendaCountdown::allDay() : AgendaCountdown::happening(event.end);
    const std::optional<Date> startDay = calendar.startOfDay(event.start);
    const std::optional<Date> today = calendar.startOfDay(now);
    // The calendar day decides, not the distance: at 23:50 an event at 00:10 reads as tomorrow,
    // not as starting in 20 minutes.
    if (startDay && today && *startDay == *today) {
        if (event.isAllDay)
            return AgendaCountdown::allDay();
        // Rounding up makes 61 seconds 2 minutes and keeps the count from reaching 0 before the
        // start. The upper bound keeps the conversion to an integer in range.
        const double minutes = std::ceil(event.start.secondsSince(now) / 60.0);
        return AgendaCountdown::startsIn(std::max<qint64>(static_cast<qint64>(std::min(minutes, 1.0e15)), 1));
    }
    const std::optional<Date> tomorrow = today ? nextDayStart(*today, calendar) : std::nullopt;
    if (tomorrow && startDay && *startDay == *tomorrow)
        return AgendaCountdown::tomorrow(event.start);
    return AgendaCountdown::later(event.start);
}

std::optional<Date> nextChange(const QList<AgendaEvent> &events, Date after, const LocalCalendar &calendar)
{
    std::optional<Date> earliest;
    // Strictly later than the given moment, so a caller that passes the last result back in moves
    // forward.
    const auto consider = [&earliest, after](Date moment) {
        if (moment > after && (!earliest || moment < *earliest))
            earliest = moment;
    };
    for (const AgendaEvent &event : events) {
        if (!(event.end > after))
            continue;
        consider(event.start.adding(-AgendaEvent::joinLead));
        consider(event.start);
        consider(event.end);
    }
    if (const std::optional<Date> today = calendar.startOfDay(after))
        if (const std::optional<Date> tomorrow = nextDayStart(*today, calendar))
            consider(*tomorrow);
    return earliest;
}

QList<Date> refreshDates(const QList<AgendaEvent> &events, Date after, Date through, qint64 limit,
                         const QList<double> &leadTimes, const LocalCalendar &calendar)
{
    std::set<Date> moments;
    Date cursor = after;
    while (static_cast<qint64>(moments.size()) < limit) {
        const std::optional<Date> change = nextChange(events, cursor, calendar);
        if (!change || *change > through)
            break;
        moments.insert(*change);
        cursor = *change;
    }
    // Lead times are added even when the chain has reached the limit, since one of them may come
    // earlier than changes already collected. The set sorts them in and merges equal moments, and
    // the loop at the end keeps the earliest ones.
    for (const AgendaEvent &event : events) {
        if (event.isAllDay)
            continue;
        for (const double lead : leadTimes) {
            const Date moment = event.start.adding(-lead);
            if (moment > after && moment <= through)
                moments.insert(moment);
        }
    }
    QList<Date> result;
    for (const Date moment : moments) {
        if (static_cast<qint64>(result.size()) >= limit)
            break;
        result.append(moment);
    }
    return result;
}

} // namespace kit::AgendaRules
