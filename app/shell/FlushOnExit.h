#pragma once

#include <functional>

namespace app {

// Qt's X11 platform ends the process with exit() as soon as it finds its connection to the X
// server broken (the server died, or the session ended without a signal): no event loop, no
// aboutToQuit. While one of these lives, such an exit first runs `flush` (the pending save), on
// the main thread it was made on; an exit from any other thread runs nothing. One per process.
// The flush must be bounded: the engine's waits for the store no longer than its patience, and
// not at all while the history is not open, so a keyring that never answers cannot hold the
// exit.
class FlushOnExit {
public:
    explicit FlushOnExit(std::function<void()> flush);
    ~FlushOnExit();
    FlushOnExit(const FlushOnExit &) = delete;
    FlushOnExit &operator=(const FlushOnExit &) = delete;
};

} // namespace app
