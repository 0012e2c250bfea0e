/*
 * Corner and glyph both derive from `side`, so an unusable size gives 0 for each; a size of 40
 * gives a radius of 12 and a glyph of 19.2.
 */
#include "kit/house/geometry/ColourTileGeometry.h"

#include "kit/house/House.h"

#include <cmath>

namespace kit::ColourTileGeometry {

double side(double size)
{
    return std::isfinite(size) && size > 0 ? size : 0.0;
}

double cornerRadius(double size)
{
    return 0.3 * side(size);
}

double glyphSize(double size)
{
    return 0.48 * side(size);
}

const HouseDynamicColor &offFill()
{
    static const HouseDynamicColor value =
        House::dynamic(QColor::fromRgbF(0.78f, 0.78f, 0.78f), QColor::fromRgbF(0.32f, 0.32f, 0.32f));
    return value;
}

} // namespace kit::ColourTileGeometry
