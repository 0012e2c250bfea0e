#include "core/analysis/search/VaviSearchSession.h"

#include "core/analysis/search/VaviSearch.h"
#include "core/analysis/search/VaviTimeWord.h"
#include "kit/foundation/TextSpaces.h"

#include <algorithm>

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
    std::vector<VaviSearch::Hit> hits;
    if (text.isEmpty()) {
        hits.reserve(m_admitted.size());
        for (const qsizetype i : m_admitted)
            hits.push_back({0, i});
        m_words = SearchQuery(QStringView());
        m_found = m_admitted;
        // Every copy in its own order is the history itself, shared rather than copied.
        if (m_admitted.size() == static_cast<std::size_t>(m_items.size()))
            return m_items;
        return ranked(std::move(hits));
    }

    SearchQuery prepared(text);
    const bool narrows = m_words && prepared.narrows(*m_words);
    const std::vector<const VaviSearchEntry *> &ordered = entries();
    const std::vector<qsizetype> &candidates = narrows ? m_found : m_admitted;
    const auto count = static_cast<qsizetype>(candidates.size());
    std::vector<std::vector<VaviSearch::Hit>> blockHits(static_cast<std::size_t>((count + blockSize - 1) / blockSize));
    m_team.run(static_cast<qsizetype>(blockHits.size()), [&](qsizetype block) {
        std::vector<VaviSearch::Hit> &own = blockHits[static_cast<std::size_t>(block)];
        const auto entryAt = [&](qsizetype at) {
            return ordered[static_cast<std::size_t>(candidates[static_cast<std::size_t>(at)])];
        };
        for (qsizetype at = block * blockSize, end = std::min(count, at + blockSize); at < end; ++at) {
            if (at + entryAhead < end)
                prefetchEntry(entryAt(at + entryAhead));
            if (at + titleAhead < end)
                __builtin_prefetch(entryAt(at + titleAhead)->title.units());
            if (const std::optional<qint64> value = prepared.score(*entryAt(at)))
                own.push_back({*value, candidates[static_cast<std::size_t>(at)]});
        }
    });
    std::vector<qsizetype> found;
    for (const std::vector<VaviSearch::Hit> &own : blockHits) {
        for (const VaviSearch::Hit &hit : own) {
            hits.push_back(hit);
            found.push_back(hit.index);
        }
    }
    m_words = std::move(prepared);
    m_found = std::move(found);
    return ranked(std::move(hits));
}

VaviResults VaviSearchSession::ranked(std::vector<VaviSearch::Hit> hits)
{
    // Best first, and copies of one score in the history's order: the order a stable sort by
    // score gives, since the hits come in the history's order, without its buffer and merges.
    std::sort(hits.begin(), hits.end(), [](const VaviSearch::Hit &a, const VaviSearch::Hit &b) {
        return a.score != b.score ? a.score > b.score : a.index < b.index;
    });
    QList<qsizetype> positions;
    positions.reserve(static_cast<qsizetype>(hits.size()));
    for (const VaviSearch::Hit &hit : hits)
        positions.append(hit.index);
    return VaviResults::at(m_items, std::move(positions));
}

} // namespace vavi
