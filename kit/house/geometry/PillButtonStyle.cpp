/*
 * Widths convert between pill and label by the same 24 points of padding, taken off the minimum
 * and added back after `ButtonLabelFit` has chosen.
 */
#include "kit/house/geometry/PillButtonStyle.h"

#include "kit/house/geometry/ButtonLabelFit.h"

#include <cmath>

namespace kit::PillButtonStyle {

std::optional<double> labelMinimum(std::optional<double> minWidth)
{
    if (!minWidth || !std::isfinite(*minWidth))
        return std::nullopt;
    // May be negative: a minimum of 20 gives -4, which `ButtonLabelFit::width` raises to 0.
    return *minWidth - padding;
}

double width(double labelNatural, std::optional<double> minWidth)
{
    return ButtonLabelFit::width(labelNatural, labelMinimum(minWidth)) + padding;
}

double brightness(bool pressed, bool hovering)
{
    if (pressed)
        return pressedBrightness;
    return hovering ? hoverBrightness : 0.0;
}

} // namespace kit::PillButtonStyle
