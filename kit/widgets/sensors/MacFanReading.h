#pragma once

#include <optional>

namespace kit {

// One fan's speeds in revolutions per minute.
struct MacFanReading {
    int index = 0;
    double rpm = 0;
    // 0 when the machine does not tell.
    double minimum = 0;
    double maximum = 0;

    // A reading only when the speeds are believable: a finite current speed from 0 to a
    // quarter above the maximum, a maximum from 500 to 12000 above a minimum that is finite
    // and not negative (0 when absent). Anything else is a misread, not a fan.
    static std::optional<MacFanReading> make(int index, std::optional<double> rpm, std::optional<double> minimum,
                                             std::optional<double> maximum);

    // The current speed as a part of the maximum, from 0 to 1.
    double share() const;
    bool isStopped() const { return rpm < 1; }

    friend bool operator==(const MacFanReading &, const MacFanReading &) = default;
};

} // namespace kit
