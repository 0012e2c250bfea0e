#pragma once

#include "kit/foundation/Date.h"

namespace vavi {

// The engine's delays and dates, in one place for the engine's face and the parts that use them.
struct EngineTimes {
    // The seconds between automatic attempts to open a history whose key cannot be read.
    static constexpr double openRetryInterval = 30;
    // The seconds from the first change to the save that writes it.
    static constexpr double saveDelay = 0.5;
    // How long an attempt to open may run before the windows are told the key cannot be read
    // yet; the attempt itself goes on, and a late success still opens the history.
    static constexpr double openPatience = 2;
    // How long quitting waits for the store to write what it was given. A write of a large
    // history takes a second or two; what takes longer is a keyring that does not answer, which
    // would otherwise hold the quit for the whole of the key store's own time limit.
    static constexpr double flushPatience = 5;
    // The end of a pause until resumed: the first instant of the year 4001.
    static constexpr kit::Date distantFuture{63113904000.0};
};

} // namespace vavi
