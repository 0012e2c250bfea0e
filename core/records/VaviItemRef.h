#pragma once

#include "core/records/VaviItem.h"
#include "core/records/VaviLibrary.h"

#include <QList>

#include <memory>

namespace vavi {

// One copy of a list of copies, held by sharing the whole list instead of copying the copy.
// Copying a copy takes a reference to each of its many texts, each in a memory of its own;
// over the thousands of copies a keystroke in the panel lists, that was most of its cost,
// while sharing the list costs one. The list is only ever read, so the copy stays where it is
// for as long as any reference holds the list.
class VaviItemRef {
public:
    // A copy of its own, for callers that have a single copy.
    VaviItemRef(VaviItem item); // NOLINT(google-explicit-constructor): a copy is its own reference
    // `item`, which `list` must hold.
    VaviItemRef(std::shared_ptr<const VaviItems> list, const VaviItem &item);

    const VaviItem &get() const { return *m_item; }
    const VaviItem &operator*() const { return *m_item; }
    const VaviItem *operator->() const { return m_item; }
    operator const VaviItem &() const { return *m_item; } // NOLINT(google-explicit-constructor)

    // Equal when the copies are, wherever they are held.
    friend bool operator==(const VaviItemRef &a, const VaviItemRef &b) { return *a.m_item == *b.m_item; }

private:
    // One count for the whole list, taken once per reference: a row per result copies this.
    std::shared_ptr<const VaviItems> m_list;
    const VaviItem *m_item = nullptr;
};

} // namespace vavi
