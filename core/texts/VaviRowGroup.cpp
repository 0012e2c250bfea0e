/*
 * Sorts copies into day groups and converts groups to and from raw numbers; one overload works out
 * the day bounds, the other tests a date against them.
 */
#include "core/texts/VaviRowGroup.h"

namespace vavi {

std::optional<VaviRowGroup> rowGroup(int rawValue)
{
    // Raw values run from 0 to 4, so 5 or -1 gives nothing.
    if (rawValue < 0 || rawValue >= static_cast<int>(kit::enumCount<VaviRowGroup>()))
        return std::nullopt;
    return static_cast<VaviRowGroup>(rawValue);
}

int rawValue(VaviRowGroup group)
{
    return static_cast<int>(group);
}

VaviRowGroup rowGroup(const VaviItem &item, IsPinned pinned, kit::Date now, const Calendar &calendar)
{
    if (pinned == IsPinned::yes)
        return VaviRowGroup::pinned;
    return rowGroup(item.date, pinned, DayBounds::around(now, calendar));
}

VaviRowGroup rowGroup(kit::Date date, IsPinned pinned, const DayBounds &bounds)
{
    if (pinned == IsPinned::yes)
        return VaviRowGroup::pinned;
    // The first test that accepts the date wins, so their order matters.
    if (bounds.isToday(date))
        return VaviRowGroup::today;
    if (bounds.isSinceYesterday(date))
        return VaviRowGroup::yesterday;
    if (bounds.isWithinWeek(date))
        return VaviRowGroup::thisWeek;
    return VaviRowGroup::earlier;
}

} // namespace vavi
