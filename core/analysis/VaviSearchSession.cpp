#include "core/analysis/VaviSearchSession.h"

#include "core/analysis/VaviSearch.h"
#include "core/analysis/VaviTimeWord.h"
#include "kit/foundation/TextSpaces.h"

namespace vavi {

void VaviSearchSession::setHistory(const QList<VaviItem> &items, const kit::UuidMap<VaviSearchEntry> &entries)
{
    forget();
    m_items = items;
    m_source = &entries;
    m_holds = true;
}

const std::vector<VaviSearchEntry> &VaviSearchSession::entries()
{
    if (m_entries.empty() && m_source) {
        m_entries.reserve(static_cast<std::size_t>(m_items.size()));
        for (const VaviItem &item : std::as_const(m_items)) {
            const auto found = m_source->find(item.id);
            m_entries.push_back(found != m_source->end() ? found->second : VaviSearch::entry(item));
        }
        m_source = nullptr;
    }
    return m_entries;
}

void VaviSearchSession::forget()
{
    m_holds = false;
    m_items = {};
    m_source = nullptr;
    m_entries = {};
    m_filters.reset();
    m_admitted = {};
    m_words.reset();
    m_found = {};
}

QList<VaviItem> VaviSearchSession::search(const QSet<QUuid> &pinned, const QString &query, VaviFilter filter,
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
        return VaviSearch::ranked(m_items, std::move(hits));
    }

    SearchQuery prepared(text);
    const bool narrows = m_words && prepared.narrows(*m_words);
    const std::vector<VaviSearchEntry> &ordered = entries();
    std::vector<qsizetype> found;
    for (const qsizetype i : narrows ? m_found : m_admitted) {
        if (const std::optional<qint64> value = prepared.score(ordered[static_cast<std::size_t>(i)])) {
            hits.push_back({*value, i});
            found.push_back(i);
        }
    }
    m_words = std::move(prepared);
    m_found = std::move(found);
    return VaviSearch::ranked(m_items, std::move(hits));
}

} // namespace vavi
