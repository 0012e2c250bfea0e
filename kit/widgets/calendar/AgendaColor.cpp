#include "kit/widgets/calendar/AgendaColor.h"

#include <algorithm>
#include <cmath>

namespace kit {

namespace {

float component(double value)
{
    // Not a number shows as nothing of that component.
    return std::isnan(value) ? 0.0f : static_cast<float>(std::clamp(value, 0.0, 1.0));
}

} // namespace

QColor AgendaColor::color() const
{
    return QColor::fromRgbF(component(red), component(green), component(blue), 1.0f);
}

} // namespace kit
