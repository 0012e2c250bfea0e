#pragma once

#include "core/records/VaviItem.h"

#include <QList>

#include <algorithm>

namespace vavi {

// A run of copies inside a list held elsewhere: it shares that list instead of copying its
// copies. A day's block of the library's list is one; copying every copy of a long history
// into its day (each string and list it holds touched once more) cost as much as listing the
// history on the library's first show. Like a copied list, it keeps what it was made from
// when the list it came from changes later.
class VaviItemSlice {
public:
    VaviItemSlice() = default;
    // The whole of `items`.
    VaviItemSlice(QList<VaviItem> items) // NOLINT(google-explicit-constructor): a list is its whole run
        : m_items(std::move(items)), m_count(m_items.size())
    {
    }
    // `count` copies of `items` from `from`, held to the list's end.
    VaviItemSlice(QList<VaviItem> items, qsizetype from, qsizetype count)
        : m_items(std::move(items)), m_from(std::clamp<qsizetype>(from, 0, m_items.size())),
          m_count(std::clamp<qsizetype>(count, 0, m_items.size() - m_from))
    {
    }

    qsizetype size() const { return m_count; }
    bool isEmpty() const { return m_count == 0; }
    const VaviItem &at(qsizetype index) const { return m_items.at(m_from + index); }
    const VaviItem &constFirst() const { return at(0); }
    const VaviItem *begin() const { return m_items.constData() + m_from; }
    const VaviItem *end() const { return begin() + m_count; }

    friend bool operator==(const VaviItemSlice &a, const VaviItemSlice &b)
    {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    QList<VaviItem> m_items;
    qsizetype m_from = 0;
    qsizetype m_count = 0;
};

} // namespace vavi
