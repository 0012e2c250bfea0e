/*
 * Words a limit's title and sorts limits by window length and reset time.
 */
#include "kit/widgets/aiusage/AIUsageLimit.h"

using namespace Qt::StringLiterals;

namespace kit {

QString AIUsageLimit::title() const
{
    if (name)
        return *name;
    if (!windowMinutes)
        return u"Usage"_s;
    const qint64 minutes = *windowMinutes;
    switch (minutes) {
    case 300:
        return u"5 hours"_s;
    case 1440:
        return u"24 hours"_s;
    case 10080:
        return u"This week"_s;
    default:
        break;
    }
    // Days are tried before hours, so 2880 gives "2 days", not "48 hours"; 90 fits neither and
    // gives "90 minutes".
    if (minutes % 1440 == 0)
        return QString::number(minutes / 1440) + u" days"_s;
    if (minutes == 60)
        return u"1 hour"_s;
    if (minutes % 60 == 0)
        return QString::number(minutes / 60) + u" hours"_s;
    return QString::number(minutes) + u" minutes"_s;
}

bool AIUsageLimit::isShort() const
{
    // A limit without a known window is neither short nor long.
    return !name && windowMinutes && *windowMinutes < 1440;
}

bool AIUsageLimit::isLong() const
{
    return windowMinutes && *windowMinutes >= 1440;
}

bool AIUsageLimit::hasReset(Date now) const
{
    // A reset exactly at `now` has happened.
    return resetsAt && *resetsAt <= now;
}

} // namespace kit
