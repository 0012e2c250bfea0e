#pragma once

#include "core/analysis/search/Calendar.h"
#include "core/analysis/search/DateRange.h"
#include "core/analysis/search/SearchQuery.h"
#include "core/analysis/search/VaviSearch.h"
#include "core/analysis/search/VaviFilter.h"
#include "core/records/VaviResults.h"
#include "core/analysis/search/VaviSearchEntry.h"
#include "core/records/VaviItem.h"
#include "core/records/VaviLibrary.h"
#include "kit/concurrency/BlockTeam.h"
#include "kit/foundation/Date.h"
#include "kit/foundation/UuidHash.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>

#include <algorithm>
#include <deque>
#include <optional>
#include <vector>

namespace vavi {

// The searches of one history while the user types in the panel, answering exactly as
// `VaviSearch::search` over the same copies and entries, only sooner. The entries are looked up
// once, in the order of the copies, so a keystroke looks nothing up; and a search whose filters
// are those of the one before and whose words all begin with that search's words (typing on
// at the end of a word, or a word more) scores only the copies the one before found, and
// scores a longer word from where the one before found its beginning in each field, reading
// only the fields where that does not settle it. Scoring runs in blocks on a few threads at
// once; the hits are put back in the order of the copies.
class VaviSearchSession {
public:
    // Copies scored by one thread at a time: enough to outweigh handing the block over.
    static constexpr qsizetype blockSize = 256;
    // Threads that help the caller score, at most. A keystroke's search takes about a
    // millisecond, and each helper pays for its wake-up and its cold caches out of a share that
    // small. In the real application over 10,000 copies, a search took 2.2 ms of CPU and 1.6 ms
    // of waiting with one helper, against 2.8 ms and 1.3 ms with three; over whole keystrokes,
    // one helper spent 0.9 ms less CPU and settled the list 0.2 ms later, on average over three
    // interleaved comparisons. With none, the list settled a millisecond later.
    static constexpr int helpers = 1;

    // The copies to search, shared rather than copied, and their entries; a copy without one
    // has its entry built here. The entries are looked up in the order of the copies when a
    // search first scores them (a search without words needs none) and read where they are,
    // so `entries` must stay as it is until `forget`.
    void setHistory(VaviItems items, const kit::UuidMap<VaviSearchEntry> &entries);
    // Lets go of the history and of everything the last search found. The owner calls this
    // whenever the copies, their entries or the pins may change.
    void forget();
    bool holdsHistory() const { return m_holds; }
    // Looks the entries up now rather than at the first search with words, which would
    // otherwise pay for it: over 10,000 copies that took some 2 ms of the keystroke after every
    // new copy.
    void prepare() { entries(); }
    // The threads the searches score on, for other work over a keystroke's many results.
    kit::BlockTeam &team() { return m_team; }

    // The search of the history set last: see `VaviSearch::search`. The results share the
    // history rather than copy its copies. When they are the results of the search before,
    // they are those very results again (`VaviResults::isSharedWith`).
    VaviResults search(const QSet<QUuid> &pinned, const QString &query, VaviFilter filter,
                           const std::optional<QString> &app, kit::Date now, const Calendar &calendar);

private:
    // What decides which copies a search looks at before its words do.
    struct Filters {
        QSet<QUuid> pinned;
        VaviFilter filter = VaviFilter::all;
        std::optional<QString> app;
        std::optional<DateRange> range;
        friend bool operator==(const Filters &, const Filters &) = default;
    };

    // The entries in the order of the copies, found in `m_source` (or built, into `m_built`)
    // when first needed.
    const std::vector<const VaviSearchEntry *> &entries();
    // `VaviSearch::ranked` of `m_hits` over the history, as positions in it.
    VaviResults ranked();

    bool m_holds = false;
    VaviItems m_items;
    const kit::UuidMap<VaviSearchEntry> *m_source = nullptr;
    std::vector<const VaviSearchEntry *> m_entries;
    std::deque<VaviSearchEntry> m_built;
    // The last search: its filters, the positions they let through, its words, and the
    // positions of the copies it found, in the order of the copies.
    std::optional<Filters> m_filters;
    std::vector<qsizetype> m_admitted;
    std::optional<SearchQuery> m_words;
    std::vector<qsizetype> m_found;
    // What each word of the last search found in the fields of each copy it found, in the
    // order of `m_found`.
    std::vector<SearchQuery::WordNotes> m_notes;
    std::vector<SearchQuery::WordNotes> m_spareNotes;
    std::vector<qsizetype> m_spareFound;
    // What one block of copies scored: its hits and what each word found in them.
    struct BlockHits {
        std::vector<VaviSearch::Hit> hits;
        std::vector<SearchQuery::WordNotes> notes;
    };
    // Room for the blocks' findings, kept from search to search.
    std::vector<BlockHits> m_blocks;
    // The last search's hits, and room to rank them through.
    std::vector<VaviSearch::Hit> m_hits;
    std::vector<VaviSearch::Hit> m_sortRoom;
    // The last results ranked, and their positions in the history.
    QList<qsizetype> m_rankedPositions;
    std::optional<VaviResults> m_ranked;
    kit::BlockTeam m_team{std::min(helpers, kit::BlockTeam::defaultHelpers())};
};

} // namespace vavi
