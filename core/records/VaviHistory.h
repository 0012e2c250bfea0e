#pragma once

#include "kit/foundation/UuidHash.h"
#include "core/records/VaviLibrary.h"
#include "core/records/VaviRetention.h"
#include "kit/foundation/Clock.h"
#include "kit/foundation/Date.h"
#include "core/records/VaviTitle.h"
#include "kit/foundation/EnumNames.h"

#include <QSet>
#include <QTimeZone>
#include <QUuid>

#include <functional>
#include <optional>

namespace vavi {

// The history the engine keeps: one library and every change made to it. Each operation is a
// pure change of the value: the clock reading, the time zone and the pinned ids come in as
// arguments, nothing touches files or platform services.
//
// Entries are ordered newest first; new and merged entries go to index 0 and nothing sorts the
// list. Lookups by id use the first entry with that id, so a library read with duplicate ids
// still behaves predictably. An entry is protected when its id is pinned or on any pinboard.
struct VaviHistory {
    // The spans of time the user can clear.
    enum class ClearRange { lastHour, today, everything };
    // Whether clearing also takes protected entries (and strips their ids from the boards).
    enum class Pins { spare, include };

    // What `add` stored: the new entry or the existing one it merged into.
    struct Added {
        VaviItem item;
        bool isNew = false;
    };

    VaviLibrary library;

    friend bool operator==(const VaviHistory &, const VaviHistory &) = default;

    // Lookups.
    std::optional<VaviItem> item(const QUuid &id) const;
    QList<VaviItem> itemsInPinboard(const QUuid &boardID) const;
    bool isProtected(const QUuid &id, const QSet<QUuid> &pinned) const;

    // Entry changes.
    Added add(VaviItem copy);
    void update(const QUuid &id, const std::function<void(VaviItem &)> &change);
    void moveToTop(const QUuid &id, kit::Date date);
    std::optional<VaviItem> remove(const QUuid &id);
    // Removes the entries of `range` and returns them in list order. "today" starts at the
    // midnight of `now` in `zone`; an invalid zone counts as UTC.
    QList<VaviItem> clear(ClearRange range, kit::Date now, const QTimeZone &zone, const QSet<QUuid> &pinned,
                          Pins pins);

    // Keeps the history within the user's limits and returns the removed entries in list
    // order. Protected entries always stay and take none of the `maxItems` places.
    QList<VaviItem> prune(kit::Date now, VaviRetention retention, qint64 maxItems, const QSet<QUuid> &pinned);

    // Pinboard changes.
    // The new board takes its id from `ids`.
    Pinboard addPinboard(const QString &name, const QString &color, const QString &symbol, kit::Clock &ids);
    void updatePinboard(const QUuid &boardID, const std::function<void(Pinboard &)> &change);
    void removePinboard(const QUuid &boardID);
    void movePinboards(qsizetype from, qsizetype to);
    void addToPinboard(const QUuid &id, const QUuid &boardID, std::optional<qsizetype> position = std::nullopt);
    void removeFromPinboard(const QUuid &id, const QUuid &boardID);
    void moveBetweenPinboards(const QUuid &id, const QUuid &sourceBoardID, const QUuid &targetBoardID);

private:
    qsizetype indexOfItem(const QUuid &id) const;
    Pinboard *firstPinboard(const QUuid &boardID);
    // Every pinned id and every id on a board, gathered once so a pass over the items costs one
    // hash lookup per entry instead of a scan of every board.
    kit::UuidSet protectedIDs(const QSet<QUuid> &pinned) const;
};

} // namespace vavi

template <>
struct kit::EnumNames<vavi::VaviHistory::ClearRange> {
    static constexpr std::array<std::string_view, 3> names{"lastHour", "today", "everything"};
    static constexpr std::array<std::string_view, 3> titles{"The last hour", "Today", "Everything"};
};

namespace vavi {

} // namespace vavi
