#pragma once

#include <optional>

namespace kit::ButtonLabelFit {

// The width of a button's one-line label: its natural width, but at least `minimum` when one is
// given (a negative minimum counts as 0), so short labels still make a button of a set width.
double width(double natural, std::optional<double> minimum);

} // namespace kit::ButtonLabelFit
