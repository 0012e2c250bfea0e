/*
 * Boils a reading down to one situation to show and one destination to name, each by a fixed order
 * of tests in which the first match wins.
 */
#include "kit/widgets/system/TimeMachineReading.h"

namespace kit {

TimeMachineReading::Situation TimeMachineReading::situation() const
{
    if (status && status->running)
        return Situation::running;
    if (lastBackup)
        return Situation::backedUp;
    if (destinations && destinations->isEmpty())
        return Situation::notSetUp;
    // No date was found by now, so a readable file means that it records no backup.
    if (canReadPreferences)
        return Situation::noBackupsYet;
    return Situation::needsAccess;
}

std::optional<QString> TimeMachineReading::destinationName() const
{
    if (!destinations || destinations->isEmpty())
        return std::nullopt;
    if (status && status->destinationID) {
        // A matching destination without a name gives nothing; the later rules are not tried.
        for (const TimeMachineDestination &destination : *destinations)
            if (destination.id == status->destinationID)
                return destination.name;
    }
    for (const TimeMachineDestination &destination : *destinations)
        if (destination.isLast)
            return destination.name;
    return destinations->first().name;
}

} // namespace kit
