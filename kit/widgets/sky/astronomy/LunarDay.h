#pragma once

#include "kit/foundation/Date.h"

#include <optional>

namespace kit {

// The Moon over one local calendar day at one place: the first rise and the first set between
// the day's start and the next day's start, each absent when it does not happen that day.
struct LunarDay {
    Date start;
    Date end;
    std::optional<Date> moonrise;
    std::optional<Date> moonset;
    // No rise and no set, and the Moon was up when the day began.
    bool isUpAllDay = false;

    bool isDownAllDay() const { return !moonrise && !moonset && !isUpAllDay; }

    friend bool operator==(const LunarDay &, const LunarDay &) = default;
};

} // namespace kit
