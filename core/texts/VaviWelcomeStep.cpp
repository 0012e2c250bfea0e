/*
 * Converts welcome steps to and from integers and moves one step forward or backward; no state is
 * kept, so the path follows the clipboard reading passed at each call.
 */
#include "core/texts/VaviWelcomeStep.h"

namespace vavi {

std::optional<VaviWelcomeStep> welcomeStep(int rawValue)
{
    // Checked before the cast, so -1 and 5 give none while 0 to 4 give a step.
    if (rawValue < 0 || rawValue >= static_cast<int>(kit::enumCount<VaviWelcomeStep>()))
        return std::nullopt;
    return static_cast<VaviWelcomeStep>(rawValue);
}

int rawValue(VaviWelcomeStep step)
{
    return static_cast<int>(step);
}

VaviWelcomeStep next(VaviWelcomeStep step, ClipboardReading reading)
{
    switch (step) {
    case VaviWelcomeStep::hello:
        return VaviWelcomeStep::accessibility;
    case VaviWelcomeStep::accessibility:
        return reading == ClipboardReading::allowed ? VaviWelcomeStep::tryIt : VaviWelcomeStep::clipboard;
    case VaviWelcomeStep::clipboard:
        return VaviWelcomeStep::tryIt;
    case VaviWelcomeStep::tryIt:
    case VaviWelcomeStep::done:
        return VaviWelcomeStep::done;
    }
    return VaviWelcomeStep::done;
}

VaviWelcomeStep back(VaviWelcomeStep step, ClipboardReading reading)
{
    switch (step) {
    case VaviWelcomeStep::hello:
    case VaviWelcomeStep::accessibility:
        return VaviWelcomeStep::hello;
    // The reading is ignored here as in next(), so if it turns to allowed while this step shows,
    // both directions still leave it.
    case VaviWelcomeStep::clipboard:
        return VaviWelcomeStep::accessibility;
    case VaviWelcomeStep::tryIt:
        return reading == ClipboardReading::allowed ? VaviWelcomeStep::accessibility : VaviWelcomeStep::clipboard;
    case VaviWelcomeStep::done:
        return VaviWelcomeStep::tryIt;
    }
    return VaviWelcomeStep::hello;
}

} // namespace vavi
