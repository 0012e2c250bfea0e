#pragma once

#include "core/analysis/search/Calendar.h"
#include "core/analysis/search/DayBounds.h"
#include "core/analysis/search/VaviFilter.h"
#include "core/records/VaviItem.h"
#include "core/records/VaviTitle.h"
#include "kit/foundation/EnumNames.h"

#include <QString>

#include <optional>

namespace vavi {

// The day groups of the panel's list, in the order they are shown; the raw values 0 to 4 are
// the declaration order.
enum class VaviRowGroup { pinned, today, yesterday, thisWeek, earlier };

std::optional<VaviRowGroup> rowGroup(int rawValue);
int rawValue(VaviRowGroup group);

// The group of one copy: pinned copies first, whatever their date; then by the copy's date
// against the calendar days before `now`. A date after `now` (a clock set back) is today's.
VaviRowGroup rowGroup(const VaviItem &item, IsPinned pinned, kit::Date now, const Calendar &calendar);
// The same with the day boundaries computed beforehand, for a whole list.
VaviRowGroup rowGroup(kit::Date date, IsPinned pinned, const DayBounds &bounds);

} // namespace vavi

template <>
struct kit::EnumNames<vavi::VaviRowGroup> {
    static constexpr std::array<std::string_view, 5> names{"pinned", "today", "yesterday", "thisWeek", "earlier"};
    // The header texts.
    static constexpr std::array<std::string_view, 5> titles{"Pinned", "Today", "Yesterday", "Earlier this week",
                                                            "Earlier"};
};
