#include "core/analysis/search/VaviSearchSession.h"

#include "core/analysis/search/VaviSearch.h"
#include "core/analysis/search/VaviTimeWord.h"
#include "kit/foundation/TextSpaces.h"

#include <algorithm>
#include <array>
#include <utility>

namespace vavi {

namespace {

// Scoring a copy computes little and waits on memory a lot: its entry and its title lie wherever
// they were allocated, so each is a cache miss of its own. Asking for them a few copies ahead
// lets those waits overlap with the scoring of the copies in between. The entry is asked for
// first, and its title only once the entry has had time to arrive, since the title's address
// is read from it.
constexpr qsizetype entryAhead = 12;
constexpr qsizetype titleAhead = entryAhead / 2;

void prefetchEntry(const VaviSearchEntry *entry)
{
    const auto *bytes = reinterpret_cast<const char *>(entry);
    for (std::size_t line = 0; line < sizeof(VaviSearchEntry); line += 64)
        __builtin_prefetch(bytes + line);
}

// Best first, and hits of one score in the order they came, which is the history's. Scores are
// small numbers, so when they fit in two bytes this is a stable radix sort of those bytes: over
// thousands of hits it took a fraction of a comparison sort's time. `other` is room to sort
// through, kept by the caller.
void byScore(std::vector<VaviSearch::Hit> &hits, std::vector<VaviSearch::Hit> &other)
{
    constexpr qint64 radixLimit = 1 << 16;
    const bool small = std::all_of(hits.cbegin(), hits.cend(), [](const VaviSearch::Hit &hit) {
        return hit.score >= 0 && hit.score < radixLimit;
    });
    if (!small) {
        std::stable_sort(hits.begin(), hits.end(),
                         [](const VaviSearch::Hit &a, const VaviSearch::Hit &b) { return a.score > b.score; });
        return;
    }
    other.resize(hits.size());
    for (const int shift : {0, 8}) {
        // Counted by the byte of the score's distance from the top, so the best come first.
        std::array<std::size_t, 257> starts{};
        const auto byteOf = [shift](const VaviSearch::Hit &hit) {
            return static_cast<std::size_t>(((radixLimit - 1 - hit.score) >> shift) & 0xff);
        };
        for (const VaviSearch::Hit &hit : hits)
            ++starts[byteOf(hit) + 1];
        for (std::size_t i = 1; i < starts.size(); ++i)
            starts[i] += starts[i - 1];
        for (const VaviSearch::Hit &hit : hits)
            other[starts[byteOf(hit)]++] = hit;
        hits.swap(other);
    }
}

} // namespace

void VaviSearchSession::setHistory(VaviItems items, const kit::UuidMap<VaviSearchEntry> &entries)
{
    forget();
    m_items = std::move(items);
    m_source = &entries;
    m_holds = true;
}

const std::vector<const VaviSearchEntry *> &VaviSearchSession::entries()
{
    if (m_entries.empty() && m_source) {
        m_entries.reserve(static_cast<std::size_t>(m_items.size()));
        for (const VaviItem &item : std::as_const(m_items)) {
            const auto found = m_source->find(item.id);
            m_entries.push_back(found != m_source->end() ? &found->second : &m_built.emplace_back(VaviSearch::entry(item)));
        }
    }
    return m_entries;
}

void VaviSearchSession::forget()
{
    m_holds = false;
    m_items = {};
    m_source = nullptr;
    m_entries = {};
    m_built = {};
    m_filters.reset();
    m_admitted = {};
    m_words.reset();
    m_found = {};
    m_notes = {};
    m_spareNotes = {};
    m_spareFound = {};
    m_blocks = {};
    m_hits = {};
    m_sortRoom = {};
    m_rankedPositions = {};
    m_ranked.reset();
}

VaviResults VaviSearchSession::search(const QSet<QUuid> &pinned, const QString &query, VaviFilter filter,
                                      const std::optional<QString> &app, kit::Date now, const Calendar &calendar)
{
    const TimeWordExtraction extraction = extractTimeWord(query, now, calendar);
    Filters filters{.pinned = pinned, .filter = filter, .app = app, .range = extraction.range};
    if (filters != m_filters) {
        m_admitted = VaviSearch::admitted(m_items, pinned, filter, app, extraction.range);
        m_filters = std::move(filters);
        m_words.reset();
    }

    const QStringView text = kit::trimmedWhiteSpace(extraction.text);
    // The hits go into the room kept from the search before: thousands of them on every
    // keystroke would otherwise each time be written into memory fresh from the system.
    std::vector<VaviSearch::Hit> &hits = m_hits;
    hits.clear();
    if (text.isEmpty()) {
        hits.reserve(m_admitted.size());
        for (const qsizetype i : m_admitted)
            hits.push_back({0, i});
        m_words = SearchQuery(QStringView());
        m_found = m_admitted;
        m_notes = {};
        // Every copy in its own order is the history itself, shared rather than copied.
        if (m_admitted.size() == static_cast<std::size_t>(m_items.size()))
            return m_items;
        return ranked();
    }

    SearchQuery prepared(text);
    const bool narrows = m_words && prepared.narrows(*m_words);
    const std::vector<const VaviSearchEntry *> &ordered = entries();
    const std::vector<qsizetype> &candidates = narrows ? m_found : m_admitted;
    const auto count = static_cast<qsizetype>(candidates.size());
    // Typing on scores the copies found before from what their fields held of the words then.
    const qsizetype earlierWords = narrows ? m_words->wordCount() : 0;
    const bool fromNotes = earlierWords > 0 && m_notes.size() == m_found.size() * static_cast<std::size_t>(earlierWords);
    const std::vector<std::optional<SearchQuery::Extension>> extensions =
        fromNotes ? prepared.extending(*m_words) : std::vector<std::optional<SearchQuery::Extension>>();
    const auto words = static_cast<std::size_t>(prepared.wordCount());
    // Each block's hits and notes go into room kept from the search before, for the same
    // reason as the hits: a keystroke over thousands of copies otherwise takes its notes in
    // fresh memory, and the faults of first touching it cost more than the scoring.
    std::vector<BlockHits> &blockHits = m_blocks;
    blockHits.resize(static_cast<std::size_t>((count + blockSize - 1) / blockSize));
    m_team.run(static_cast<qsizetype>(blockHits.size()), [&](qsizetype block) {
        BlockHits &own = blockHits[static_cast<std::size_t>(block)];
        own.hits.clear();
        own.notes.clear();
        own.notes.reserve(static_cast<std::size_t>(blockSize) * words);
        const auto entryAt = [&](qsizetype at) {
            return ordered[static_cast<std::size_t>(candidates[static_cast<std::size_t>(at)])];
        };
        const auto earlierAt = [&](qsizetype at) -> const SearchQuery::WordNotes * {
            return fromNotes ? &m_notes[static_cast<std::size_t>(at) * static_cast<std::size_t>(earlierWords)] : nullptr;
        };
        // Scored from notes, a copy's entry is read only when its title must be.
        const auto readsEntry = [&](qsizetype at) {
            return !fromNotes || !prepared.settlesTitles(extensions, earlierAt(at));
        };
        for (qsizetype at = block * blockSize, end = std::min(count, at + blockSize); at < end; ++at) {
            if (at + entryAhead < end && readsEntry(at + entryAhead))
                prefetchEntry(entryAt(at + entryAhead));
            if (at + titleAhead < end && readsEntry(at + titleAhead))
                __builtin_prefetch(entryAt(at + titleAhead)->title.units());
            const std::size_t noted = own.notes.size();
            own.notes.resize(noted + words);
            const SearchQuery::WordNotes *earlier = earlierAt(at);
            if (const std::optional<qint64> value = prepared.score(*entryAt(at), extensions, earlier, &own.notes[noted]))
                own.hits.push_back({*value, candidates[static_cast<std::size_t>(at)]});
            else
                own.notes.resize(noted);
        }
    });
    // The room of the copies found and of the notes is kept from search to search, so typing on
    // takes no fresh memory for them.
    std::vector<qsizetype> found = std::exchange(m_spareFound, {});
    found.clear();
    std::vector<SearchQuery::WordNotes> notes = std::exchange(m_spareNotes, {});
    notes.clear();
    std::size_t hitCount = 0;
    std::size_t noted = 0;
    for (const BlockHits &own : blockHits) {
        hitCount += own.hits.size();
        noted += own.notes.size();
    }
    hits.reserve(hitCount);
    found.reserve(hitCount);
    notes.reserve(noted);
    for (const BlockHits &own : blockHits) {
        for (const VaviSearch::Hit &hit : own.hits) {
            hits.push_back(hit);
            found.push_back(hit.index);
        }
        notes.insert(notes.end(), own.notes.begin(), own.notes.end());
    }
    m_spareNotes = std::exchange(m_notes, std::move(notes));
    m_words = std::move(prepared);
    m_spareFound = std::exchange(m_found, std::move(found));
    return ranked();
}

VaviResults VaviSearchSession::ranked()
{
    byScore(m_hits, m_sortRoom);
    QList<qsizetype> positions;
    positions.reserve(static_cast<qsizetype>(m_hits.size()));
    for (const VaviSearch::Hit &hit : std::as_const(m_hits))
        positions.append(hit.index);
    // A word typed on often finds the very copies the word before did, in the same order
    // ("hist" and "histo" both begin "history"): those results are handed back as they were,
    // so that whoever holds them can tell without comparing them.
    if (m_ranked && positions == m_rankedPositions)
        return *m_ranked;
    m_rankedPositions = positions;
    m_ranked = VaviResults::at(m_items, std::move(positions));
    return *m_ranked;
}

} // namespace vavi
