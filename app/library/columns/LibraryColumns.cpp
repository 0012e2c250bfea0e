/*
 * Works out the list column's width in two stages: what may be stored, and what a given container
 * leaves room for.
 */
#include "app/library/columns/LibraryColumns.h"

#include <algorithm>
#include <cmath>

namespace app {

// The lower bound is applied last and so beats the reserve: with 400 stored, a container of 700
// gives 320, while 600 leaves 220 and gives 264.
double LibraryColumns::listWidth(double container, double stored)
{
    const double held = std::isfinite(stored) ? std::clamp(stored, narrowestStored, widestStored) : defaultListWidth;
    const double room = std::isfinite(container) ? container - detailReserve : held;
    return std::max(narrowestList, std::min(room, held));
}

double LibraryColumns::dragged(double start, double dx)
{
    // A drag that produced no number leaves the width where it began, held in range.
    const double from = std::isfinite(start) ? start : defaultListWidth;
    const double moved = from + dx;
    return std::clamp(std::isfinite(moved) ? moved : from, narrowestStored, widestStored);
}

double LibraryColumns::storedWidth(const QVariant &value)
{
    if (!value.isValid())
        return defaultListWidth;
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok && std::isfinite(number) ? number : defaultListWidth;
}

} // namespace app
