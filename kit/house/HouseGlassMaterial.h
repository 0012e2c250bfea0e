#pragma once

#include "kit/house/GlassClarity.h"
#include "kit/house/HouseScheme.h"

#include <QColor>

namespace kit {

// The colours of the kit's glass where the window system cannot blur what lies behind a
// window (Qt Quick on X11 has no blur-behind): a translucent material fill with a thin light
// edge drawn inside the border.
struct HouseGlassMaterial {
    enum class Thickness { ultraThin, thin, regular, popover };

    static constexpr double edgeWidth = 1;

    // The material fill of a thickness in an appearance.
    static QColor fill(Thickness thickness, HouseScheme scheme);

    // A glass background: ultra-thin material for clear glass, thin for regular.
    static QColor backgroundFill(GlassClarity clarity, HouseScheme scheme);
    // Its edge: white at 0.18.
    static QColor backgroundEdge();

    // A card: the regular material, edged white at 0.12 in dark and 0.4 in light.
    static QColor cardFill(HouseScheme scheme);
    static QColor cardEdge(HouseScheme scheme);

    // The frost under House glass.
    static QColor frostFill(HouseScheme scheme);
};

} // namespace kit
