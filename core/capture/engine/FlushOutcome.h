#pragma once

namespace vavi {

// How a flush of the history's saves for quitting ended.
enum class FlushOutcome {
    // Everything handed to the store is written or has failed. With no change since the last
    // save nothing was handed over, and nothing is written.
    written,
    // The history is not open (closed, or its opening still waits on the keyring), so nothing of
    // it may be written and nothing was waited for.
    nothingToWrite,
    // Changes waited to be written, but the store did not hold the key, and asking the keyring
    // for one at quit may mean a prompt nobody answers: they were not handed over, so nothing was
    // sealed or written. What was handed over before is written or has failed.
    keyNotGiven,
    // The store was still at work when the patience ran out: most likely inside a keyring call
    // that does not answer, asking for the key of the first save. The store's thread may go on
    // running; whoever ends the process must not wait for it.
    gaveUpWaiting,
};

} // namespace vavi
