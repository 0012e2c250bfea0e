#pragma once

#include "core/records/VaviItem.h"

#include <QList>

#include <array>

namespace vavi {

// The disk space of the history split into images, files, text and other, for the storage
// bar of the settings window. Only the total is measured; the split is estimated from the
// items and scaled so that the four counts add up to the measured bytes.
struct VaviStorageBreakdown {
    qint64 images = 0;
    qint64 files = 0;
    qint64 text = 0;
    qint64 other = 0;

    // Shares `storedBytes` out in proportion to each item's estimated size: images first,
    // capped by their own estimate, the rest among files, text and other. A negative
    // `storedBytes` counts as 0.
    static VaviStorageBreakdown of(const QList<VaviItem> &items, qint64 storedBytes);

    // The sum of the four counts, saturating instead of overflowing.
    qint64 total() const;
    // The counts as shares of the total (a total below 1 counts as 1), in field order.
    std::array<double, 4> fractions() const;

    friend bool operator==(const VaviStorageBreakdown &, const VaviStorageBreakdown &) = default;
};

} // namespace vavi
