/*
 * Checks raw fan speeds and scales the accepted ones. make tests the maximum before the current
 * speed, whose upper limit is derived from it.
 */
#include "kit/widgets/sensors/MacFanReading.h"

#include <cmath>

namespace kit {

std::optional<MacFanReading> MacFanReading::make(int index, std::optional<double> rpm, std::optional<double> minimum,
                                                 std::optional<double> maximum)
{
    if (!rpm || !std::isfinite(*rpm))
        return std::nullopt;
    if (!maximum || !std::isfinite(*maximum) || *maximum > 12000 || *maximum < 500)
        return std::nullopt;
    // With a maximum of 4000, speeds up to 5000 pass.
    if (*rpm < 0 || *rpm > 1.25 * *maximum)
        return std::nullopt;
    const double lowest = minimum.value_or(0);
    if (!std::isfinite(lowest) || lowest < 0 || !(*maximum > lowest))
        return std::nullopt;
    return MacFanReading{index, *rpm, lowest, *maximum};
}

double MacFanReading::share() const
{
    const double share = rpm / maximum;
    // Written as a negation so that NaN also gives 0, as 0 / 0 does in a default-constructed
    // reading.
    if (!(share > 0))
        return 0;
    return share > 1 ? 1 : share;
}

} // namespace kit
