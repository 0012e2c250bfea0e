#include "kit/house/HouseGlassMaterial.h"

#include "kit/house/House.h"

namespace kit {

QColor HouseGlassMaterial::fill(Thickness thickness, HouseScheme scheme)
{
    // Without blur the material is a tint of the window background; thicker materials hide
    // more of what is behind. Light materials are near-white, dark ones a deep grey.
    const bool dark = scheme == HouseScheme::dark;
    const QColor light = House::srgb(0xF5F5F7);
    const QColor deep = House::srgb(0x1E1E22);
    double opacity = 0.0;
    switch (thickness) {
    case Thickness::ultraThin:
        opacity = dark ? 0.55 : 0.50;
        break;
    case Thickness::thin:
        opacity = dark ? 0.70 : 0.66;
        break;
    case Thickness::regular:
        opacity = dark ? 0.82 : 0.78;
        break;
    case Thickness::popover:
        opacity = dark ? 0.86 : 0.84;
        break;
    }
    QColor colour = dark ? deep : light;
    colour.setAlphaF(static_cast<float>(opacity));
    return colour;
}

QColor HouseGlassMaterial::backgroundFill(GlassClarity clarity, HouseScheme scheme)
{
    return fill(clarity == GlassClarity::clear ? Thickness::ultraThin : Thickness::thin, scheme);
}

QColor HouseGlassMaterial::backgroundEdge()
{
    return House::white(0.18);
}

QColor HouseGlassMaterial::cardFill(HouseScheme scheme)
{
    return fill(Thickness::regular, scheme);
}

QColor HouseGlassMaterial::cardEdge(HouseScheme scheme)
{
    return House::white(scheme == HouseScheme::dark ? 0.12 : 0.4);
}

QColor HouseGlassMaterial::frostFill(HouseScheme scheme)
{
    return fill(Thickness::popover, scheme);
}

} // namespace kit
