#pragma once

#include <future>

namespace app {

// Loads, on a thread of its own, what the panel's first view would otherwise load on the UI
// thread while it is made: the font database (fontconfig's configuration and font caches,
// some 13 ms) and ICU's locale data for dates (some 10 ms). Both are kept for the whole
// process and may be filled from any thread. Started as the first show starts, it runs beside
// the QML engine's start and the view's compilation, which need neither. The future's owner
// waits for it when it goes, so the work never outlives the application.
[[nodiscard]] std::future<void> warmUpForFirstShow();

} // namespace app
