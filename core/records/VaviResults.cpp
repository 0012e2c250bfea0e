#include "core/records/VaviResults.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace vavi {

VaviResults::VaviResults(QList<VaviItem> list)
    : m_list(std::move(list))
    , m_positions(m_list.size())
{
    std::iota(m_positions.begin(), m_positions.end(), qsizetype(0));
}

VaviResults VaviResults::at(QList<VaviItem> list, QList<qsizetype> positions)
{
    Q_ASSERT(std::all_of(positions.cbegin(), positions.cend(),
                         [&](qsizetype position) { return position >= 0 && position < list.size(); }));
    VaviResults results;
    results.m_list = std::move(list);
    results.m_positions = std::move(positions);
    return results;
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
