/*
 * Finds, sorts and selects within a list of copies passed in, keeping no state.
 */
#include "core/models/library/VaviLibraryListing.h"

#include "core/capture/engine/VaviEngine.h"

#include <algorithm>

namespace vavi::VaviLibraryListing {

qsizetype indexOf(const QList<VaviItem> &items, const QUuid &id)
{
    const auto found = std::find_if(items.cbegin(), items.cend(), [&](const VaviItem &item) { return item.id == id; });
    return found == items.cend() ? -1 : found - items.cbegin();
}

void sortByMostPasted(QList<VaviItem> &items)
{
    // Copies pasted 3, 1 and 3 times come out as both 3s, the newer first, then the 1. Equal
    // counts and dates keep their order.
    std::stable_sort(items.begin(), items.end(), [](const VaviItem &a, const VaviItem &b) {
        if (a.timesPasted != b.timesPasted)
            return a.timesPasted > b.timesPasted;
        return a.date > b.date;
    });
}

std::optional<VaviItem> selected(const QList<VaviItem> &items, const std::optional<QUuid> &selectedID,
                                 const VaviEngine &engine)
{
    if (!selectedID)
        return std::nullopt;
    // The list is tried first; the engine still finds a selected copy that the current search
    // leaves out.
    if (const qsizetype at = indexOf(items, *selectedID); at >= 0)
        return items.at(at);
    return engine.item(*selectedID);
}

} // namespace vavi::VaviLibraryListing
