/*
 * Folds check results into the running record of one address and reduces that record to a single
 * verdict.
 */
#include "kit/widgets/dev/health/EndpointHealth.h"

namespace kit {

void EndpointHealth::record(const EndpointCheckResult &result, double window)
{
    // Runs before the early return below, so an offline result leaves an empty sample too.
    latencies.append(result.isUp() ? result.latency : std::nullopt);
    if (latencies.size() > sampleLimit)
        latencies.remove(0, latencies.size() - sampleLimit);
    if (result.failure == EndpointCheckFailure::offline) {
        // The record keeps showing the last real answer and when its run began.
        offline = true;
        return;
    }
    // With a window of 60, an up answer 60 s after an up verdict continues the run; one 61 s after
    // it starts a new one.
    const bool runBegins = !verdict || verdict->isUp() != result.isUp()
        || result.date.secondsSince(verdict->date) > window;
    if (runBegins)
        since = result.date;
    verdict = result;
    offline = false;
}

EndpointVerdict verdictOf(const std::optional<EndpointHealth> &health)
{
    if (!health)
        return EndpointVerdict::checking;
    // Tested before the verdict, which may still hold an older up or down answer.
    if (health->offline)
        return EndpointVerdict::unknown;
    if (!health->verdict)
        return EndpointVerdict::checking;
    return health->verdict->isUp() ? EndpointVerdict::up : EndpointVerdict::down;
}

QString label(EndpointVerdict verdict)
{
    return enumTitle(verdict);
}

} // namespace kit
