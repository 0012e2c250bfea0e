#pragma once

#include "kit/house/HouseDynamicColor.h"

// Colours of the welcome window's base, built the way the House palette builds its own.
namespace kit::HouseWelcomePalette {

// Step dots other than the current one.
const HouseDynamicColor &dot();
// Fill of a selected choice card; its light value is the accent itself at 0.07.
const HouseDynamicColor &selectedFill();
const HouseDynamicColor &green();
const HouseDynamicColor &orange();

} // namespace kit::HouseWelcomePalette
