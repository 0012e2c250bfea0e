#pragma once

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

    friend bool operator==(const DetectedVavi &, const DetectedVavi &) = default;
};

} // namespace vavi
