#pragma once

// Fixed lengths of the welcome window's base, in points.
namespace kit::HouseWelcomeMetrics {

// Width of the welcome window's first content rectangle (432 by 560).
inline constexpr double width = 432;
inline constexpr double tileSize = 44;
// Height of the step footer.
inline constexpr double footerHeight = 72;
inline constexpr double cornerRadius = 26;
// One and a half times `width`.
inline constexpr double wideWidth = 648;

} // namespace kit::HouseWelcomeMetrics
