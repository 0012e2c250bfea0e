#include "core/records/VaviHistory.h"

#include <vector>

QList<VaviItem> VaviHistory::prune(kit::Date now, VaviRetention retention, qint64 maxItems,
                                   const QSet<QUuid> &pinned)
{
    const std::optional<double> interval = seconds(retention);
    const std::optional<kit::Date> cutoff = interval ? std::optional(now.adding(-*interval)) : std::nullopt;
    const QSet<QUuid> spared = protectedIDs(pinned);

    // Decide first, without touching the list, so a pass that removes nothing leaves `items`
    // exactly as it was (and shares no work with the common case of a history within limits).
    const QList<VaviItem> &items = library.items;
    std::vector<bool> leaves(static_cast<std::size_t>(items.size()), false);
    qint64 counted = 0;
    bool anyLeaves = false;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const VaviItem &entry = items.at(i);
        if (spared.contains(entry.id))
            continue; // protected: stays and takes no place under the limit
        const bool expired = entry.expiresAt && *entry.expiresAt <= now;
        const bool tooOld = cutoff && entry.date < *cutoff;
        if (expired || tooOld || counted >= maxItems) {
            leaves[static_cast<std::size_t>(i)] = true;
            anyLeaves = true;
        } else {
            ++counted;
        }
    }
    if (!anyLeaves)
        return {};

    QList<VaviItem> kept;
    QList<VaviItem> removed;
    kept.reserve(items.size());
    for (qsizetype i = 0; i < library.items.size(); ++i) {
        VaviItem &entry = library.items[i];
        (leaves[static_cast<std::size_t>(i)] ? removed : kept).append(std::move(entry));
    }
    library.items = std::move(kept);
    return removed;
}
