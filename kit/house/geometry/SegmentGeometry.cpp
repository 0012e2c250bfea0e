/*
 * Splits a row into equal segments with gaps between them and finds the pill's offset from the
 * same segment width, so the two stay aligned.
 */
#include "kit/house/geometry/SegmentGeometry.h"

#include <algorithm>
#include <cmath>

namespace kit {

namespace {

double usable(double length)
{
    return std::isfinite(length) && length > 0 ? length : 0.0;
}

// A count from a view: a whole number of at least 0, bounded so the sums below stay exact.
int segments(double count)
{
    if (!std::isfinite(count) || count < 1)
        return 0;
    // Bounded before the cast, as converting a double beyond int's range is undefined; 3.7 becomes
    // 3.
    return static_cast<int>(std::min(count, 1.0e6));
}

} // namespace

int SegmentGeometry::shares() const
{
    return std::max(segments(count), 1);
}

double SegmentGeometry::segmentWidth() const
{
    const int gaps = std::max(segments(count) - 1, 0);
    // Width 310, spacing 5 and 3 segments give (310 - 10) / 3 = 100, so `pillX(2)` is 210.
    return std::max((usable(width) - gaps * usable(spacing)) / shares(), 0.0);
}

int SegmentGeometry::position(double index) const
{
    if (!std::isfinite(index) || index < 0 || index >= segments(count))
        return 0;
    return static_cast<int>(index);
}

double SegmentGeometry::pillX(double index) const
{
    return (segmentWidth() + usable(spacing)) * position(index);
}

std::optional<int> SegmentGeometry::entered(std::optional<int>, int segment)
{
    return segment;
}

std::optional<int> SegmentGeometry::left(std::optional<int> hovered, int segment)
{
    // Clears only its own hover: if segment 2 is entered before 1 reports leaving, 2 stays
    // hovered.
    return hovered == segment ? std::nullopt : hovered;
}

} // namespace kit
