#pragma once

#include "core/analysis/search/VaviFilter.h"
#include "core/models/library/VaviLibraryApp.h"

#include <QHash>
#include <QList>
#include <QUuid>

#include <map>

namespace vavi {

// The numbers the library's sidebar shows.
struct VaviLibraryCounts {
    // Every copy, pins and history together.
    qint64 all = 0;
    // Of those, the copies dated at or after the start of today.
    qint64 today = 0;
    // The shared pins.
    qint64 pinned = 0;
    // Copies per kind filter, for text, links, images, files, colours and code only; a kind
    // with no copy has no entry, which reads as 0.
    std::map<VaviFilter, qint64> kinds;
    // Per board, how many of its copies still exist.
    QHash<QUuid, qint64> pinboards;
    // Source applications, most copies first.
    QList<VaviLibraryApp> apps;

    qint64 kindCount(VaviFilter filter) const
    {
        const auto found = kinds.find(filter);
        return found == kinds.end() ? 0 : found->second;
    }

    friend bool operator==(const VaviLibraryCounts &, const VaviLibraryCounts &) = default;
};

} // namespace vavi
