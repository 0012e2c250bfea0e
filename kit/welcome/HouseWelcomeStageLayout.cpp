#include "kit/welcome/HouseWelcomeStageLayout.h"

#include <algorithm>
#include <cmath>

namespace kit::HouseWelcomeStageLayout {

namespace {

double length(double value)
{
    return std::isfinite(value) && value > 0 ? value : 0.0;
}

} // namespace

QRectF content(QSizeF bounds, QSizeF held)
{
    const double width = length(bounds.width());
    const double height = length(bounds.height());
    const QSizeF size(std::max(length(held.width()), width), std::max(length(held.height()), height));
    // std::round takes halves away from zero: a held width one point over gives −1, not 0.
    return {std::round((width - size.width()) * 0.5), 0, size.width(), size.height()};
}

QRectF accessory(QSizeF size)
{
    return {0, 0, length(size.width()), length(size.height())};
}

} // namespace kit::HouseWelcomeStageLayout
