#pragma once

#include "core/capture/VaviSchedule.h"

#include <functional>

namespace app {

// Runs `action` once on the main thread `seconds` from now. May be called from any thread. A
// negative or not-a-number delay means at once; nothing runs without a running application.
void runOnMainAfter(double seconds, std::function<void()> action);

// The delayed-call function the paster and the focus keeper are given.
vavi::VaviSchedule mainSchedule();

} // namespace app
