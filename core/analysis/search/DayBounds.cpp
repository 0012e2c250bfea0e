#include "core/analysis/search/DayBounds.h"

namespace vavi {

DayBounds DayBounds::around(kit::Date now, const Calendar &calendar)
{
    DayBounds bounds;
    bounds.today = calendar.startOfDay(now);
    if (!bounds.today)
        return bounds;
    // Calendar days, not multiples of 24 hours: across a clock change a day lasts 23 or 25.
    bounds.yesterday = calendar.addingDays(*bounds.today, -1);
    bounds.sixDaysBack = calendar.addingDays(*bounds.today, -6);
    return bounds;
}

} // namespace vavi
