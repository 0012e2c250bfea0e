#include "kit/house/HouseSettingsMetrics.h"

#include <algorithm>
#include <cmath>

namespace kit {

double HouseSettingsMetrics::length(double value)
{
    return std::isfinite(value) ? std::max(value, 0.0) : 0.0;
}

HouseSettingsMetrics::EdgeScroll HouseSettingsMetrics::edgeScroll(double barHeight)
{
    const double bar = length(barHeight);
    // The bar's height is reserved at the top of the content and of the indicator, and the
    // same strip fades and blurs: an empty bar collapses all three while the bottom stays.
    return EdgeScroll{.contentTop = bar, .indicatorTop = bar, .topFade = bar, .topBlur = bar};
}

bool HouseSettingsMetrics::bounces(double contentHeight, double viewHeight)
{
    return length(contentHeight) > length(viewHeight);
}

double HouseSettingsMetrics::fadeOpacity(double y, double viewHeight, double barHeight)
{
    const double height = length(viewHeight);
    const double bar = std::min(length(barHeight), height);
    const double bottom = std::min(bottomEdge, height - bar);
    if (!std::isfinite(y) || y < 0 || y > height)
        return 0;
    if (y < bar)
        return edgeOpacity + (1 - edgeOpacity) * (y / bar);
    if (bottom > 0 && y > height - bottom)
        return edgeOpacity + (1 - edgeOpacity) * ((height - y) / bottom);
    return 1;
}

double HouseSettingsMetrics::wellRadius(double size, bool round)
{
    return length(size) * (round ? 0.5 : 0.31);
}

double HouseSettingsMetrics::lessSpacing(double padding, double stackSpacing)
{
    const double spacing = std::isfinite(stackSpacing) ? stackSpacing : 0;
    return (std::isfinite(padding) ? padding : 0) - spacing;
}

bool HouseSettingsMetrics::insideRounded(double x, double y, double width, double height, double radius)
{
    const double w = length(width);
    const double h = length(height);
    if (!std::isfinite(x) || !std::isfinite(y) || x < 0 || y < 0 || x > w || y > h)
        return false;
    const double r = std::min({length(radius), w / 2, h / 2});
    // Outside the corner squares the rectangle holds the point; inside one, the arc decides.
    const double cx = std::clamp(x, r, w - r);
    const double cy = std::clamp(y, r, h - r);
    return std::hypot(x - cx, y - cy) <= r;
}

Qt::Edges HouseSettingsMetrics::resizeEdges(double x, double y, double width, double height)
{
    Qt::Edges edges;
    if (!std::isfinite(x) || !std::isfinite(y))
        return edges;
    const double w = length(width);
    const double h = length(height);
    if (x < 0 || y < 0 || x > w || y > h)
        return edges;
    if (x < resizeBand)
        edges |= Qt::LeftEdge;
    else if (x >= w - resizeBand)
        edges |= Qt::RightEdge;
    if (y < resizeBand)
        edges |= Qt::TopEdge;
    else if (y >= h - resizeBand)
        edges |= Qt::BottomEdge;
    return edges;
}

} // namespace kit
