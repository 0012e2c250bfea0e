/*
 * Answers questions about one tool's report as of a moment the caller passes in, leaving the
 * report itself untouched. The limit queries walk the stored list in order, pass over windows that
 * are no longer live and return copies. `mostUsedLimit` settles the choice where several remain.
 * `nextReset` and `limitsAreCurrent` weigh the limits against the token counts as well, when there
 * are any.
 */
#include "kit/widgets/aiusage/AIUsageReport.h"

#include <algorithm>

namespace kit {

std::optional<AIUsageLimit> mostUsedLimit(const QList<AIUsageLimit> &limits)
{
    std::optional<AIUsageLimit> chosen;
    for (const AIUsageLimit &limit : limits)
        if (!chosen || limit.used > chosen->used)
            chosen = limit;
    return chosen;
}

QList<AIUsageLimit> AIUsageReport::liveLimits(Date now) const
{
    QList<AIUsageLimit> live;
    std::copy_if(limits.begin(), limits.end(), std::back_inserter(live),
                 [now](const AIUsageLimit &limit) { return limit.isLive(now); });
    return live;
}

std::optional<AIUsageLimit> AIUsageReport::shortLimit(Date now) const
{
    for (const AIUsageLimit &limit : limits)
        if (limit.isLive(now) && limit.isShort())
            return limit;
    return std::nullopt;
}

std::optional<AIUsageLimit> AIUsageReport::longLimit(Date now) const
{
    QList<AIUsageLimit> candidates;
    for (const AIUsageLimit &limit : limits) {
        if (!limit.isLive(now) || !limit.isLong())
            continue;
        // An unnamed window ends the search even when a fuller named one came before it: a named
        // 90 followed by an unnamed 10 gives the 10.
        if (!limit.name)
            return limit;
        candidates.append(limit);
    }
    return mostUsedLimit(candidates);
}

std::optional<AIUsageLimit> AIUsageReport::tightestLimit(Date now) const
{
    QList<AIUsageLimit> started;
    for (const AIUsageLimit &limit : limits)
        if (limit.isLive(now) && !limit.notStarted)
            started.append(limit);
    return mostUsedLimit(started);
}

std::optional<Date> AIUsageReport::nextReset(Date now) const
{
    std::optional<Date> earliest;
    const auto consider = [&earliest, now](Date moment) {
        // A reset exactly at `now` counts as past, so the result lies strictly after it.
        if (moment > now && (!earliest || moment < *earliest))
            earliest = moment;
    };
    for (const AIUsageLimit &limit : limits)
        if (limit.resetsAt)
            consider(*limit.resetsAt);
    if (tokens)
        if (const std::optional<Date> end = tokens->windowEnd())
            consider(*end);
    return earliest;
}

bool AIUsageReport::limitsAreCurrent() const
{
    if (!asOf)
        return false;
    if (!tokens || !tokens->lastUsed)
        return true;
    // With a last use at 12:00, limits measured at 11:58 still pass and those of 11:57 do not.
    return *asOf >= tokens->lastUsed->adding(-120);
}

std::optional<Date> AIUsageReport::lastActivity() const
{
    // A counted use takes precedence even when `lastActive` is later.
    if (tokens && tokens->lastUsed)
        return tokens->lastUsed;
    return lastActive;
}

} // namespace kit
