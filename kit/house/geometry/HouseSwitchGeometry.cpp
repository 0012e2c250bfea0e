#include "kit/house/geometry/HouseSwitchGeometry.h"

#include <algorithm>
#include <cmath>

namespace kit {

bool HouseSwitchGeometry::hits(double x, double y) const
{
    if (x < 0 || y < 0 || x > width || y > height)
        return false;
    // A capsule is the set of points within the end radius of its middle segment.
    const double radius = std::min(width, height) / 2;
    const double cx = std::clamp(x, radius, width - radius);
    const double cy = std::clamp(y, radius, height - radius);
    return std::hypot(x - cx, y - cy) <= radius;
}

} // namespace kit
