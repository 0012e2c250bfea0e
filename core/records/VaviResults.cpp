#include "core/records/VaviResults.h"

#include <algorithm>
#include <utility>

namespace vavi {

VaviResults::VaviResults(VaviItems list)
    : m_list(std::make_shared<const VaviItems>(std::move(list)))
{
    m_found.reserve(m_list->size());
    for (const VaviItem &item : *m_list)
        m_found.append(&item);
}

VaviResults VaviResults::at(VaviItems list, QList<qsizetype> positions)
{
    VaviResults results;
    results.m_list = std::make_shared<const VaviItems>(std::move(list));
    results.m_found.reserve(positions.size());
    for (const qsizetype position : std::as_const(positions)) {
        Q_ASSERT(position >= 0 && position < results.m_list->size());
        results.m_found.append(&results.m_list->at(position));
    }
    return results;
}

VaviResults VaviResults::first(qsizetype count) const
{
    VaviResults results;
    results.m_list = m_list;
    results.m_found = m_found.first(count);
    return results;
}

std::optional<qsizetype> VaviResults::indexOfSame(const VaviResults &other, qsizetype index) const
{
    Q_ASSERT(searchedSameAs(other));
    const qsizetype at = m_found.indexOf(other.m_found.at(index));
    return at < 0 ? std::nullopt : std::optional(at);
}

QList<VaviItem> VaviResults::toList() const
{
    return {begin(), end()};
}

bool operator==(const VaviResults &a, const VaviResults &b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

} // namespace vavi
