#include "kit/widgets/sensors/MacSensorHold.h"

namespace kit {

std::optional<double> MacSensorHold::update(std::optional<double> value, Date now)
{
    if (value) {
        last = Seen{*value, now};
        return value;
    }
    // The age counts from the last good value, not from the last time it stood in.
    if (last && duration >= now.secondsSince(last->at))
        return last->value;
    last.reset();
    return std::nullopt;
}

} // namespace kit
