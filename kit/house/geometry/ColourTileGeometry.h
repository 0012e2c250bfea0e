#pragma once

#include "kit/house/HouseDynamicColor.h"

namespace kit::ColourTileGeometry {

// A feature's coloured tile `size` points square: corners of 0.3 of the side, a white glyph
// 0.48 of it. A side that is not a usable length counts as 0.
double side(double size);
double cornerRadius(double size);
double glyphSize(double size);
// The opacity of the white line along the tile's top edge.
inline constexpr double highlightOpacity = 0.25;
// The fill of a tile whose feature is off: grey of white level 0.78 in the light appearance,
// 0.32 in the dark, the glyph staying white.
const HouseDynamicColor &offFill();

} // namespace kit::ColourTileGeometry
