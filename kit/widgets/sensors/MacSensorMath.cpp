/*
 * Pure calculations on temperatures, with no state: averaging raw readings, naming a level and
 * placing a value on a gauge. The battery has its own, lower limits; the other parts share one
 * set.
 */
#include "kit/widgets/sensors/MacSensorMath.h"

#include <cmath>

namespace kit::MacSensorMath {

std::optional<double> plausibleMean(const QList<double> &values, MacSensorRange range)
{
    double sum = 0;
    int count = 0;
    for (const double value : values) {
        if (std::isfinite(value) && range.contains(value)) {
            sum += value;
            ++count;
        }
    }
    if (count == 0)
        return std::nullopt;
    // In the range 10 to 125, the readings 40, 50 and 0 give 45: the 0 is left out of both the sum
    // and the count.
    return sum / count;
}

std::pair<double, double> levelThresholds(MacSensorPart part)
{
    return part == MacSensorPart::battery ? std::pair{40.0, 45.0} : std::pair{90.0, 100.0};
}

MacTemperatureLevel level(MacSensorPart part, double celsius)
{
    const auto [warm, hot] = levelThresholds(part);
    // The higher limit is tested first because a hot value also passes the warm test. A battery at
    // exactly 45 is hot, and NaN fails both tests and counts as normal.
    if (celsius >= hot)
        return MacTemperatureLevel::hot;
    if (celsius >= warm)
        return MacTemperatureLevel::warm;
    return MacTemperatureLevel::normal;
}

std::pair<double, double> gaugeRange(MacSensorPart part)
{
    return part == MacSensorPart::battery ? std::pair{10.0, 50.0} : std::pair{20.0, 105.0};
}

double gaugeFraction(MacSensorPart part, double celsius)
{
    const auto [lowest, highest] = gaugeRange(part);
    // A CPU at 62.5 gives 42.5 / 85, which is 0.5.
    const double fraction = (celsius - lowest) / (highest - lowest);
    // A temperature that is no number lies nowhere on the scale: the bottom.
    if (!(fraction > 0))
        return 0;
    return fraction > 1 ? 1 : fraction;
}

} // namespace kit::MacSensorMath
