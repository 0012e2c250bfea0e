#include "core/records/VaviHistory.h"

#include <algorithm>
#include <vector>

namespace vavi {

namespace {

// How far the clock may stray from the copies' dates before it counts as wrong, not as time
// that passed: a day, so a weekend without copies under a one-day retention still reads as
// time that passed once the next copy comes.
constexpr double clockMargin = 86400;

// Whether `now` can be trusted to tell the copies' ages. A clock set a year ahead for one start
// would otherwise take every copy by age, silently and for good; one set back finds copies made
// after the moment it gives. So the age test waits while the newest copy is older than the
// retention by more than the margin, or while a copy lies further ahead than the margin; the
// first copy made under a true clock ends the wait. Expiry and the count still apply.
bool clockFitsTheCopies(const VaviItems &items, kit::Date now, double interval)
{
    std::optional<kit::Date> newest;
    for (const VaviItem &item : items) {
        if (item.date.secondsSince(now) > clockMargin)
            return false;
        newest = std::max(newest.value_or(item.date), item.date);
    }
    return !newest || now.secondsSince(*newest) <= interval + clockMargin;
}

} // namespace

QList<VaviItem> VaviHistory::prune(kit::Date now, VaviRetention retention, qint64 maxItems,
                                   const QSet<QUuid> &pinned)
{
    const std::optional<double> interval = seconds(retention);
    std::optional<kit::Date> cutoff;
    if (interval && clockFitsTheCopies(library.items, now, *interval))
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
