#pragma once

#include <functional>

namespace vavi {

// Runs `action` once on the main thread after `seconds`. The application gives its delayed-call
// function; tests give a scheduler they advance by hand.
using VaviSchedule = std::function<void(double seconds, std::function<void()> action)>;

} // namespace vavi
