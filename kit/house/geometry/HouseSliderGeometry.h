#pragma once

#include <QString>

#include <optional>

namespace kit {

// Where the House slider draws its knob and fill, what a drag writes and what it reports to
// assistive technology. Lengths are in points; the range is lower … upper.
struct HouseSliderGeometry {
    double width = 0;   // the width the control was laid out at
    double knob = 22;   // knob diameter, also the control's height
    double lower = 0;
    double upper = 1;

    static constexpr double trackHeight = 6;
    // Accessibility adjustments move the value by this part of the range.
    static constexpr double accessibilitySteps = 20;

    // max(0.0001, upper − lower): never zero, so a one-point range still divides.
    double span() const;
    // How far along the track `value` lies, 0 … 1; a value outside the range sits at its end.
    double fraction(double value) const;
    // The knob centre's distance from the leading edge.
    double knobCenter(double value) const;
    // Width of the accent fill from the leading edge to the knob centre, at least 6.
    double fillWidth(double value) const;
    // The value a drag at `x` (control coordinates) writes, with no snapping; nothing when the
    // geometry is not finite.
    std::optional<double> valueForDrag(double x) const;

    // (upper − lower) / 20.
    double accessibilityStep() const;
    double incremented(double value) const;
    double decremented(double value) const;
    // The nearest integer, halves away from zero; empty when it is not a finite 64-bit integer.
    static QString accessibilityValue(double value);
};

} // namespace kit
