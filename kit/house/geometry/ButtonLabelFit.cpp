/*
 * Picks the larger of the label's natural width and the optional minimum; a non-finite length
 * never reaches the result.
 */
#include "kit/house/geometry/ButtonLabelFit.h"

#include <algorithm>
#include <cmath>

namespace kit::ButtonLabelFit {

double width(double natural, std::optional<double> minimum)
{
    const double own = std::isfinite(natural) && natural > 0 ? natural : 0.0;
    if (!minimum || !std::isfinite(*minimum))
        return own;
    return std::max(own, std::max(*minimum, 0.0));
}

} // namespace kit::ButtonLabelFit
