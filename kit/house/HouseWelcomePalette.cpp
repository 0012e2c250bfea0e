/*
 * Each colour is a function-local static, built on the first call; later calls return a reference
 * to that same object.
 */
#include "kit/house/HouseWelcomePalette.h"

#include "kit/house/House.h"

namespace kit::HouseWelcomePalette {

const HouseDynamicColor &dot()
{
    static const HouseDynamicColor value = House::dynamic(House::black(0.20), House::white(0.28));
    return value;
}

const HouseDynamicColor &selectedFill()
{
    static const HouseDynamicColor value = [] {
        QColor light = House::accent().light;
        // Scales the accent's own alpha instead of replacing it: an opaque accent ends at 0.07,
        // one of alpha 0.5 at 0.035.
        light.setAlphaF(light.alphaF() * 0.07f);
        return House::dynamic(light, House::srgb(0x0A84FF, 0.16));
    }();
    return value;
}

const HouseDynamicColor &green()
{
    static const HouseDynamicColor value = House::dynamic(House::srgb(0x34C759), House::srgb(0x34C759));
    return value;
}

const HouseDynamicColor &orange()
{
    static const HouseDynamicColor value = House::dynamic(House::srgb(0xFF9500), House::srgb(0xFF9500));
    return value;
}

} // namespace kit::HouseWelcomePalette
