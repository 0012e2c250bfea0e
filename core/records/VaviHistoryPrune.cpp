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

    // Compact in place: usually only the oldest entry or two leave, so almost nothing moves.
    QList<VaviItem> &list = library.items;
    QList<VaviItem> removed;
    qsizetype write = 0;
    for (qsizetype read = 0; read < list.size(); ++read) {
        if (leaves[static_cast<std::size_t>(read)]) {
            removed.append(std::move(list[read]));
            continue;
        }
        if (write != read)
            list[write] = std::move(list[read]);
        ++write;
    }
    list.resize(write);
    return removed;
}

} // namespace vavi
