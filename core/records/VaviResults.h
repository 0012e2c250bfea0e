#pragma once

#include "core/records/VaviItem.h"
#include "core/records/VaviItemRef.h"
#include "core/records/VaviLibrary.h"

#include <QList>

#include <compare>
#include <iterator>
#include <memory>
#include <optional>
#include <utility>

namespace vavi {

// The copies a search found, in the order it ranked them: the addresses of the copies in the
// list it searched, which the results share rather than copy. Copying a copy takes a reference
// to each of its many texts, so thousands of results made of copies cost a keystroke most of
// its time; made of addresses they cost a pointer each. The list is kept in runs (`VaviItems`),
// so the results of the whole history share the engine's own runs. Read-only, like the list it
// shares, so the copies stay where they are.
class VaviResults {
public:
    class const_iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = VaviItem;
        using difference_type = qsizetype;
        using pointer = const VaviItem *;
        using reference = const VaviItem &;

        const_iterator() = default;
        const_iterator(const VaviResults *results, qsizetype at)
            : m_results(results)
            , m_at(at)
        {
        }

        reference operator*() const { return (*m_results)[m_at]; }
        pointer operator->() const { return &(*m_results)[m_at]; }
        reference operator[](difference_type n) const { return (*m_results)[m_at + n]; }
        const_iterator &operator++() { return *this += 1; }
        const_iterator operator++(int) { return std::exchange(*this, *this + 1); }
        const_iterator &operator--() { return *this -= 1; }
        const_iterator operator--(int) { return std::exchange(*this, *this - 1); }
        const_iterator &operator+=(difference_type n)
        {
            m_at += n;
            return *this;
        }
        const_iterator &operator-=(difference_type n) { return *this += -n; }
        friend const_iterator operator+(const_iterator i, difference_type n) { return i += n; }
        friend const_iterator operator+(difference_type n, const_iterator i) { return i += n; }
        friend const_iterator operator-(const_iterator i, difference_type n) { return i -= n; }
        friend difference_type operator-(const const_iterator &a, const const_iterator &b) { return a.m_at - b.m_at; }
        friend bool operator==(const const_iterator &a, const const_iterator &b) { return a.m_at == b.m_at; }
        friend auto operator<=>(const const_iterator &a, const const_iterator &b) { return a.m_at <=> b.m_at; }

    private:
        const VaviResults *m_results = nullptr;
        qsizetype m_at = 0;
    };

    VaviResults() = default;
    // Every copy of `list`, in its order.
    VaviResults(VaviItems list); // NOLINT(google-explicit-constructor): a list is its own results
    VaviResults(const QList<VaviItem> &list) // NOLINT(google-explicit-constructor)
        : VaviResults(VaviItems(list))
    {
    }
    // The copies of `list` at `positions`, in that order; each must lie within the list.
    static VaviResults at(VaviItems list, QList<qsizetype> positions);

    qsizetype size() const { return m_found.size(); }
    bool isEmpty() const { return m_found.isEmpty(); }
    const VaviItem &operator[](qsizetype index) const { return *m_found.at(index); }
    const VaviItem &at(qsizetype index) const { return (*this)[index]; }
    const VaviItem &constFirst() const { return (*this)[0]; }
    const VaviItem &constLast() const { return (*this)[size() - 1]; }
    // The copy at `index`, sharing the list instead of copying the copy.
    VaviItemRef ref(qsizetype index) const { return VaviItemRef(m_list, *m_found.at(index)); }
    // The first `count` results.
    VaviResults first(qsizetype count) const;
    // The copies themselves, copied.
    QList<VaviItem> toList() const;
    // How many copies the list the results share holds, found or not: letting the last results
    // or rows that share it go frees them all.
    qsizetype sharedSize() const { return m_list ? m_list->size() : 0; }
    // Whether these are the very results `other` are, handed out twice: then they are equal
    // without a look at their copies.
    bool isSharedWith(const VaviResults &other) const
    {
        return m_list == other.m_list && m_found.isSharedWith(other.m_found);
    }

    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }

    // Whether both were found in the very same history, unchanged: a copy of the one is then
    // the same object in the other.
    bool searchedSameAs(const VaviResults &other) const
    {
        return m_list && other.m_list && m_list->isSharedWith(*other.m_list);
    }
    // Where the copy at `index` of `other` stands here, or nothing when it is not found here.
    // Both must have been searched in the same history: the copy is looked for as the object
    // it is, not by comparing copies.
    std::optional<qsizetype> indexOfSame(const VaviResults &other, qsizetype index) const;

    // Equal when they hold equal copies in the same order, wherever they are held.
    friend bool operator==(const VaviResults &a, const VaviResults &b);

private:
    std::shared_ptr<const VaviItems> m_list;
    QList<const VaviItem *> m_found;
};

} // namespace vavi
