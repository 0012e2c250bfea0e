#pragma once

#include "kit/foundation/Date.h"
#include "kit/foundation/LocalCalendar.h"
#include "kit/widgets/calendar/AgendaCountdown.h"
#include "kit/widgets/calendar/AgendaEvent.h"

#include <QLocale>
#include <QString>
#include <QStringView>

namespace kit {

// The texts of an agenda. The words are fixed English; times, weekdays, durations and numbers
// are written in the locale and zone of the calendar passed in.
namespace AgendaText {

inline constexpr QStringView allDay = u"All day";
inline constexpr QStringView nowWord = u"Now";
inline constexpr QStringView nowUntil = u"Now \u00B7 until ";
inline constexpr QStringView inWord = u"In ";
inline constexpr QStringView tomorrow = u"Tomorrow";
inline constexpr QStringView today = u"Today";
inline constexpr QStringView ended = u"Ended";
inline constexpr QStringView separator = u" \u00B7 ";

// The locale's short time: "3:45 PM", "15:45".
QString time(Date date, const LocalCalendar &calendar);
// "All day", or the start's short time.
QString startTime(const AgendaEvent &event, const LocalCalendar &calendar);
// "All day", the locale's range of two times ("10:00 – 11:00 AM"), or the start alone when the
// event does not end after it starts.
QString timeRange(const AgendaEvent &event, const LocalCalendar &calendar);
// "Today", "Tomorrow", or the weekday's full name.
QString dayLabel(Date date, Date now, const LocalCalendar &calendar);
QString countdown(const AgendaCountdown &countdown, const LocalCalendar &calendar);
// Hours and minutes with abbreviated units joined by the locale's list pattern; "0 min" for
// none or less.
QString duration(qint64 minutes, const QLocale &locale);
// The line under an event: "Now · until 11:00 AM", "In 45 min", "Tomorrow · 9:00 – 10:00 AM" …,
// then its place when asked for and known.
QString detail(const AgendaEvent &event, Date now, bool showsLocation, const LocalCalendar &calendar);
// "No events", "1 event", "2,500 events".
QString eventCount(qint64 count, const QLocale &locale = QLocale());

} // namespace AgendaText

} // namespace kit
