#pragma once

#include "core/records/VaviLibrary.h"
#include "kit/foundation/UuidHash.h"


namespace vavi {

// Tells, for each history the engine publishes, whether it was the arrival of a copy: the
// copy sound and haptic play once per copy and stay silent for pastes, pins, edits, deletions,
// pruning and the history loaded at launch. Main thread only; its owner calls it with every
// published history, wanted or not, so it always knows the last one.
struct VaviCopyTick {
    // Each copy of the last history seen, with its `timesCopied` then.
    kit::UuidMap<qint64> known;
    // False until the first history has been seen.
    bool started = false;

    // True when the newest entry of `history` (newest first) has just arrived: a copy merged
    // into a known entry (its copy count went up) or a new entry (dated when first copied).
    // The first call only records.
    bool isNewCopy(const VaviItems &history);
};

} // namespace vavi
