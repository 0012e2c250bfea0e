#pragma once

#include "core/analysis/search/VaviSearchEntry.h"
#include "core/records/VaviItem.h"

#include <QByteArray>

#include <optional>

namespace vavi {

// One copy as detection recognised it, before the capture rules and the history see it.
struct DetectedVavi {
    VaviItem item;
    // The bytes the store keeps for an image copy; absent for other kinds and when the
    // engine did not keep the bytes.
    std::optional<QByteArray> imageData;
    // The image copy's PNG thumbnail.
    std::optional<QByteArray> thumbnail;
    // The copy's search entry, when it was worked out beside a detection made off the UI thread:
    // folding a long text costs as much as detecting it, so the history's index takes this one
    // instead of folding the text again.
    std::optional<VaviSearchEntry> searchEntry;

    friend bool operator==(const DetectedVavi &, const DetectedVavi &) = default;
};

} // namespace vavi
