#pragma once

#include "kit/foundation/Date.h"
#include "kit/foundation/LocalCalendar.h"
#include "kit/widgets/calendar/AgendaCountdown.h"
#include "kit/widgets/calendar/AgendaDay.h"
#include "kit/widgets/calendar/AgendaEvent.h"

#include <QList>

#include <optional>
#include <utility>

namespace kit {

// What an agenda shows, worked out from events, a moment and a calendar: pure functions that
// read no clock and keep nothing, so equal inputs give equal results. Days are calendar days of
// the calendar passed in, 23 or 25 hours long across a change of summer time.
namespace AgendaRules {

// Agenda order: all-day events first, then by start, end, title and id. Titles and ids compare
// by the code points of their composed forms, the same in every locale.
bool precedes(const AgendaEvent &a, const AgendaEvent &b);
void sortInAgendaOrder(QList<AgendaEvent> &events);

// `count` consecutive days from the day of `from`, each with the events that overlap it; fewer
// when the calendar runs out of days.
QList<AgendaDay> days(const QList<AgendaEvent> &events, Date from, qint64 count, const LocalCalendar &calendar);
// The timed events not yet ended, by start, end and id.
QList<AgendaEvent> timedAhead(const QList<AgendaEvent> &events, Date now);
// The event under way that started last, unless the next one begins before it ends.
std::optional<AgendaEvent> focus(const QList<AgendaEvent> &events, Date now);
// The focus and the events that start after now and not before it, at most `limit`.
QList<AgendaEvent> upNext(const QList<AgendaEvent> &events, Date now, qint64 limit);
// At most `limit` rows: when events must be hidden one row stays free to say so, and ended
// timed events leave first. The events shown and how many are hidden.
std::pair<QList<AgendaEvent>, qint64> trimmed(const QList<AgendaEvent> &events, qint64 limit, Date now);
AgendaCountdown countdown(const AgendaEvent &event, Date now, const LocalCalendar &calendar);
// The first moment after `after` at which a countdown or a day changes.
std::optional<Date> nextChange(const QList<AgendaEvent> &events, Date after, const LocalCalendar &calendar);
// The moments in (after, through] at which an agenda must be drawn again, ascending and at most
// `limit`: the chain of changes, and each timed event's start less each lead time.
QList<Date> refreshDates(const QList<AgendaEvent> &events, Date after, Date through, qint64 limit,
                         const QList<double> &leadTimes, const LocalCalendar &calendar);

} // namespace AgendaRules

} // namespace kit
