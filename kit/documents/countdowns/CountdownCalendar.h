#pragma once

#include "kit/foundation/Date.h"

#include <QLocale>
#include <QString>
#include <QTimeZone>

namespace kit {

// The day arithmetic of the countdowns. Days are calendar days of the Gregorian calendar in
// the given zone, so a day of 23 or 25 hours at a change of summer time counts as one.
struct CountdownCalendar {
    // Whole days from the day of `from` to the day of `to`, negative when `to` is earlier; 0
    // when the calendar cannot place either.
    static qint64 days(Date from, Date to, const QTimeZone &zone);
    // The start of the first anniversary of `date` (its month and day) on or after the day of
    // `now`; 29 February falls on 28 February in a common year. `date` itself when neither this
    // year nor the next gives one.
    static Date nextOccurrence(Date date, Date now, const QTimeZone &zone);
    // The start of the coming 1 January, or of today when today is 1 January.
    static Date nextNewYear(Date now, const QTimeZone &zone);
    // "Today", "Tomorrow", "Yesterday", "1,234 days to go", "3 days ago", the number in the
    // locale's format.
    static QString label(qint64 days, const QLocale &locale = QLocale());
};

} // namespace kit
