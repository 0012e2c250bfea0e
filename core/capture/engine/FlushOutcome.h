#pragma once

namespace vavi {

// How a flush of the history's saves for quitting ended.
enum class FlushOutcome {
    // Everything handed to the store is written or has failed.
    written,
    // The history is not open (closed, or its opening still waits on the keyring), so nothing of
    // it may be written and nothing was waited for.
    nothingToWrite,
    // The store was still at work when the patience ran out: most likely inside a keyring call
    // that does not answer, asking for the key of the first save.
    gaveUpWaiting,
};

} // namespace vavi
