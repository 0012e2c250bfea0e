#pragma once

#include <optional>

namespace kit::PillButtonStyle {

// The settings kit's 30-point pill: the label with 11 points before it and 13 after.
inline constexpr double standardMinWidth = 52;
inline constexpr double height = 30;
inline constexpr double leadingPadding = 11;
inline constexpr double trailingPadding = 13;
inline constexpr double padding = leadingPadding + trailingPadding;
// The opacity of a disabled pill, and the brightness shifts of the prominent one.
inline constexpr double disabledOpacity = 0.45;
inline constexpr double hoverBrightness = 0.04;
inline constexpr double pressedBrightness = -0.08;

// The least width of the label so that the whole pill is at least `minWidth` wide; none
// without a minimum (a minimum that is not a number counts as none).
std::optional<double> labelMinimum(std::optional<double> minWidth);
// The pill's width for a one-line label of `labelNatural` width: max(label, minWidth − 24, 0) + 24.
double width(double labelNatural, std::optional<double> minWidth);
// The brightness shift of the prominent pill's fill: pressed wins over hover.
double brightness(bool pressed, bool hovering);

} // namespace kit::PillButtonStyle
