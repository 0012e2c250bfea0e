/*
 * Compares parsed versions, not texts; a text that does not parse makes either answer false. The
 * two functions take their arguments in opposite order.
 */
#include "kit/system/UpdatePolicy.h"

#include "kit/system/AppVersion.h"

namespace kit::UpdatePolicy {

bool isNewer(QStringView candidate, QStringView current)
{
    const std::optional<AppVersion> next = AppVersion::parse(candidate);
    const std::optional<AppVersion> now = AppVersion::parse(current);
    return next && now && *now < *next;
}

bool allowsUpdate(QStringView current, QStringView candidate)
{
    const std::optional<AppVersion> next = AppVersion::parse(candidate);
    const std::optional<AppVersion> now = AppVersion::parse(current);
    // Going from major version 1 to 2 is newer, yet refused here.
    return next && now && *now < *next && now->major() == next->major();
}

} // namespace kit::UpdatePolicy
