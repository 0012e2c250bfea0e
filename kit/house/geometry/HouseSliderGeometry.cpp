#include "kit/house/geometry/HouseSliderGeometry.h"

#include <algorithm>
#include <cmath>

namespace kit {

double HouseSliderGeometry::span() const
{
    return std::max(0.0001, upper - lower);
}

double HouseSliderGeometry::fraction(double value) const
{
    // At or below the lower bound counts as the lower bound, then anything above the upper
    // bound as the upper one.
    double clamped = value <= lower ? lower : value;
    if (clamped > upper)
        clamped = upper;
    const double f = (clamped - lower) / span();
    // A value or range that is not a number must still draw somewhere on the track.
    if (!std::isfinite(f))
        return 0.0;
    return std::clamp(f, 0.0, 1.0);
}

double HouseSliderGeometry::knobCenter(double value) const
{
    return (width - knob) * fraction(value) + knob / 2.0;
}

double HouseSliderGeometry::fillWidth(double value) const
{
    return std::max(trackHeight, knobCenter(value));
}

std::optional<double> HouseSliderGeometry::valueForDrag(double x) const
{
    const double f = std::clamp((x - knob / 2.0) / std::max(1.0, width - knob), 0.0, 1.0);
    const double value = lower + span() * f;
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

double HouseSliderGeometry::accessibilityStep() const
{
    return (upper - lower) / accessibilitySteps;
}

double HouseSliderGeometry::incremented(double value) const
{
    return std::min(upper, value + accessibilityStep());
}

double HouseSliderGeometry::decremented(double value) const
{
    return std::max(lower, value - accessibilityStep());
}

QString HouseSliderGeometry::accessibilityValue(double value)
{
    // std::round rounds halves away from zero, which is what is read out: 2.5 is "3".
    const double rounded = std::round(value);
    // 2^63 is exactly representable; anything at or beyond it does not fit.
    constexpr double limit = 9223372036854775808.0;
    if (!std::isfinite(rounded) || rounded >= limit || rounded < -limit)
        return {};
    return QString::number(static_cast<qint64>(rounded));
}

} // namespace kit
