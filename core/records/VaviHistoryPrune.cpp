#include "core/records/VaviHistory.h"

#include <vector>

namespace vavi {

QList<VaviItem> VaviHistory::prune(kit::Date now, VaviRetention retention, qint64 maxItems,
                                   const QSet<QUuid> &pinned)
{
    const std::optional<double> interval = seconds(retention);
    std::optional<kit::Date> cutoff;
    if (interval)
        cutoff = now.adding(-*interval);
    const kit::UuidSet spared = protectedIDs(pinned);

    // Decide first, without touching the list, so a pass that removes nothing leaves `items`
    // exactly as it was (and shares no work with the common case of a history within limits).
    std::vector<bool> leaves(static_cast<std::size_t>(library.items.size()), false);
    qint64 counted = 0;
    bool anyLeaves = false;
    std::size_t index = 0;
    for (const VaviItem &entry : library.items) {
        const std::size_t i = index++;
        if (spared.contains(entry.id))
            continue; // protected: stays and takes no place under the limit
        const bool expired = entry.expiresAt && *entry.expiresAt <= now;
        const bool tooOld = cutoff && entry.date < *cutoff;
        if (expired || tooOld || counted >= maxItems) {
            leaves[i] = true;
            anyLeaves = true;
        } else {
            ++counted;
        }
    }
    if (!anyLeaves)
        return {};

    // Only the runs of entries that leave are touched: usually the oldest entry or two.
    QList<VaviItem> removed;
    index = 0;
    library.items.removeIf([&](const VaviItem &entry) {
        if (!leaves[index++])
            return false;
        removed.append(entry);
        return true;
    });
    return removed;
}

} // namespace vavi
