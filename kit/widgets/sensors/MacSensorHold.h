#pragma once

#include "kit/foundation/Date.h"

#include <optional>

namespace kit {

// Bridges short gaps in a part's readings: the last good value stands in for missing ones
// for `duration` seconds after it was seen, then nothing does until a new value comes.
struct MacSensorHold {
    struct Seen {
        double value = 0;
        Date at;
        friend bool operator==(const Seen &, const Seen &) = default;
    };

    double duration = 0;
    std::optional<Seen> last;

    explicit MacSensorHold(double seconds = 0) : duration(seconds) {}

    std::optional<double> update(std::optional<double> value, Date now);

    friend bool operator==(const MacSensorHold &, const MacSensorHold &) = default;
};

} // namespace kit
