#pragma once

#include "core/analysis/search/Calendar.h"
#include "kit/foundation/Date.h"

#include <optional>

namespace vavi {

// The day boundaries the panel and the library sort dates by, computed once per list or text
// from the current time: the start of today, of yesterday and of the day six days before
// today (so the last week is today and the six days before it). A boundary the calendar
// cannot give is absent, and the step that needs it is skipped.
struct DayBounds {
    std::optional<kit::Date> today;
    std::optional<kit::Date> yesterday;
    std::optional<kit::Date> sixDaysBack;

    static DayBounds around(kit::Date now, const Calendar &calendar);

    bool isToday(kit::Date date) const { return today && date >= *today; }
    bool isSinceYesterday(kit::Date date) const { return yesterday && date >= *yesterday; }
    bool isWithinWeek(kit::Date date) const { return sixDaysBack && date >= *sixDaysBack; }

    friend bool operator==(const DayBounds &, const DayBounds &) = default;
};

} // namespace vavi
