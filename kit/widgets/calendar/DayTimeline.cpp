/*
 * Lists the coming day starts by stepping the calendar from the start of the given day; a failed
 * step ends the list early.
 */
#include "kit/widgets/calendar/DayTimeline.h"

namespace kit::DayTimeline {

QList<Date> midnights(Date date, qint64 count, const LocalCalendar &calendar)
{
    QList<Date> list;
    std::optional<Date> cursor = calendar.startOfDay(date);
    for (qint64 i = 0; i < count && cursor; ++i) {
        cursor = calendar.addingDays(*cursor, 1);
        if (cursor)
            list.append(*cursor);
    }
    return list;
}

} // namespace kit::DayTimeline
