#pragma once

#include "kit/foundation/Date.h"

namespace vavi {

// A half-open span of time: it holds `start` and every later date before `end`, so ranges
// that meet at a day boundary never both hold the boundary.
struct DateRange {
    kit::Date start;
    kit::Date end;

    constexpr bool contains(kit::Date date) const { return start <= date && date < end; }

    friend constexpr bool operator==(const DateRange &, const DateRange &) = default;
};

} // namespace vavi
