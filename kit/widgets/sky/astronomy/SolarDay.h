#pragma once

#include "kit/foundation/Date.h"
#include "kit/foundation/EnumNames.h"

#include <array>
#include <optional>
#include <string_view>

namespace kit {

// The sun over one local day at one place.
struct SolarDay {
    enum class Kind { normal, polarDay, polarNight };

    Date start;                  // the local day's first instant
    Date end;                    // the next local day's first instant
    std::optional<Date> sunrise; // absent in polar day and night, or when its refinement fails
    std::optional<Date> sunset;
    Date solarNoon;
    Kind kind = Kind::normal;

    // Seconds of daylight. Next to a polar day one refinement can find no crossing while the
    // other does: the sun then stays up from sunrise to the day's end (or from the day's
    // start to sunset), and that span counts, not nothing; never more than the day's length.
    double daylight() const;

    friend bool operator==(const SolarDay &, const SolarDay &) = default;
};

template <>
struct EnumNames<SolarDay::Kind> {
    static constexpr std::array<std::string_view, 3> names{"normal", "polarDay", "polarNight"};
};

} // namespace kit
