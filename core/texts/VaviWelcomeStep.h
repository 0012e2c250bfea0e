#pragma once

#include "kit/foundation/EnumNames.h"

#include <array>
#include <optional>

namespace vavi {

// The steps of the welcome window shown on first launch, in the window's order. The raw
// values 0 to 4 are the declaration order; they travel only inside the running program.
enum class VaviWelcomeStep { hello, accessibility, clipboard, tryIt, done };

// Whether the system already lets the program read other applications' copies. While it
// does, the step that asks for that permission is skipped in both directions.
enum class ClipboardReading { notAllowed, allowed };

std::optional<VaviWelcomeStep> welcomeStep(int rawValue);
int rawValue(VaviWelcomeStep step);

// The steps the welcome window shows, in order.
constexpr std::array<VaviWelcomeStep, 5> welcomeSteps{VaviWelcomeStep::hello, VaviWelcomeStep::accessibility,
                                                      VaviWelcomeStep::clipboard, VaviWelcomeStep::tryIt,
                                                      VaviWelcomeStep::done};

// The step after `step`; the last step stays where it is.
VaviWelcomeStep next(VaviWelcomeStep step, ClipboardReading reading);
// The step before `step`; the first step stays where it is.
VaviWelcomeStep back(VaviWelcomeStep step, ClipboardReading reading);

} // namespace vavi

template <>
struct kit::EnumNames<vavi::VaviWelcomeStep> {
    static constexpr std::array<std::string_view, 5> names{"hello", "accessibility", "clipboard", "tryIt",
                                                           "done"};
};
