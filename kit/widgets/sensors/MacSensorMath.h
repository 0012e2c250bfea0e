#pragma once

#include "kit/widgets/sensors/MacSensorPart.h"
#include "kit/widgets/sensors/MacTemperatureLevel.h"

#include <QList>

#include <optional>
#include <utility>

namespace kit::MacSensorMath {

// The mean of the values that are finite and inside `range` (both ends count); nothing when
// none is.
std::optional<double> plausibleMean(const QList<double> &values, MacSensorRange range);

// (warm from, hot from) in degrees Celsius.
std::pair<double, double> levelThresholds(MacSensorPart part);
MacTemperatureLevel level(MacSensorPart part, double celsius);

// (lowest, highest) of the part's gauge scale, and where a temperature lies on it, 0 to 1.
std::pair<double, double> gaugeRange(MacSensorPart part);
double gaugeFraction(MacSensorPart part, double celsius);

} // namespace kit::MacSensorMath
