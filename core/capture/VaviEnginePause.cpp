// Pausing and resuming capture. A pause is nothing but its end date in the settings, so it
// outlives the program and every window sees it.
#include "core/capture/VaviEngine.h"

namespace vavi {

void VaviEngine::pause(std::optional<kit::Date> end)
{
    // A pause until resumed is an ordinary date far enough away, not a value of its own.
    const kit::Date until = end.value_or(distantFuture);
    updateSettings([until](VaviSettings &settings) { settings.pausedUntil = until; });
}

void VaviEngine::pauseFor(double seconds)
{
    pause(now().adding(seconds));
}

void VaviEngine::pauseUntilTomorrow(const Calendar &calendar)
{
    // Calendar days, not 86,400 seconds: the next midnight also across a clock change.
    std::optional<kit::Date> tomorrow;
    if (const std::optional<kit::Date> today = calendar.startOfDay(now()))
        tomorrow = calendar.addingDays(*today, 1);
    pause(tomorrow);
}

void VaviEngine::resume()
{
    updateSettings([](VaviSettings &settings) { settings.pausedUntil.reset(); });
    // What was copied during the pause, or since the last poll, is never taken.
    m_lastCount = m_pasteboard->changeCount();
}

} // namespace vavi
