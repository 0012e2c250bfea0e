#include "core/records/VaviHistory.h"

namespace vavi {

namespace {

// Where the cleared span begins; nothing for "everything". The start of today comes from the
// given zone, so a day that is 23 or 25 hours long (a daylight-saving change) still starts at
// its own midnight, or at the first moment after it when midnight itself is skipped.
std::optional<kit::Date> clearCutoff(VaviHistory::ClearRange range, kit::Date now, const QTimeZone &zone)
{
    switch (range) {
    case VaviHistory::ClearRange::lastHour: return now.adding(-3600);
    case VaviHistory::ClearRange::today: {
        const QTimeZone dayZone = zone.isValid() ? zone : QTimeZone::utc();
        const QDate day = now.toDateTime().toTimeZone(dayZone).date();
        return kit::Date::fromDateTime(day.startOfDay(dayZone));
    }
    case VaviHistory::ClearRange::everything: return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

QList<VaviItem> VaviHistory::clear(ClearRange range, kit::Date now, const QTimeZone &zone,
                                   const QSet<QUuid> &pinned, Pins pins)
{
    const std::optional<kit::Date> cutoff = clearCutoff(range, now, zone);
    const kit::UuidSet spared = pins == Pins::spare ? protectedIDs(pinned) : kit::UuidSet{};

    QList<VaviItem> removed;
    library.items.removeIf([&](const VaviItem &entry) {
        const bool inRange = !cutoff || entry.date >= *cutoff;
        if (!inRange || spared.contains(entry.id))
            return false;
        removed.append(entry);
        return true;
    });

    // Protected entries were only removed when pins are included; their ids must then leave
    // the boards too, or the boards would name entries that are gone.
    if (pins == Pins::include && !removed.isEmpty()) {
        kit::UuidSet removedIDs;
        removedIDs.reserve(static_cast<std::size_t>(removed.size()));
        for (const VaviItem &entry : std::as_const(removed))
            removedIDs.insert(entry.id);
        for (Pinboard &board : library.pinboards)
            board.itemIDs.removeIf([&](const QUuid &id) { return removedIDs.contains(id); });
    }
    return removed;
}

} // namespace vavi
