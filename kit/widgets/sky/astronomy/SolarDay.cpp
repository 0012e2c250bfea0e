#include "kit/widgets/sky/astronomy/SolarDay.h"

#include <algorithm>

namespace kit {

double SolarDay::daylight() const
{
    switch (kind) {
    case Kind::polarDay:
        return end.secondsSince(start);
    case Kind::polarNight:
        return 0;
    case Kind::normal:
        break;
    }
    if (sunrise && sunset)
        return std::max(0.0, sunset->secondsSince(*sunrise));
    // With one crossing missing the light runs to the day's edge; a crossing that the
    // refinement carried past the day's edge counts only up to it.
    if (sunrise)
        return std::max(0.0, end.secondsSince(std::max(*sunrise, start)));
    if (sunset)
        return std::max(0.0, std::min(*sunset, end).secondsSince(start));
    return 0;
}

} // namespace kit
