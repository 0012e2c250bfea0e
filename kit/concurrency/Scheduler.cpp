/*
 * Turns requests into a clamped plan for the subclass's `schedule`; a null context or empty work
 * gets an inactive handle and never reaches it.
 */
#include "kit/concurrency/Scheduler.h"

#include <algorithm>
#include <cmath>

namespace kit {

namespace {

double clampedDelay(double seconds, double shortest)
{
    // Not-a-number and negative delays also mean "as soon as possible".
    if (!(seconds > shortest))
        return shortest;
    return std::min(seconds, Scheduler::longestDelay);
}

double allowedSlack(double tolerance)
{
    // An infinite or not-a-number tolerance counts as none, not as unlimited lateness.
    return std::isfinite(tolerance) ? std::max(tolerance, 0.0) : 0.0;
}

} // namespace

ScheduledWork Scheduler::after(double seconds, QObject *context, Work work, double tolerance)
{
    if (!context || !work)
        return {};
    return schedule({.seconds = clampedDelay(seconds, 0), .tolerance = allowedSlack(tolerance), .repeats = false},
                    context, std::move(work));
}

ScheduledWork Scheduler::every(double seconds, QObject *context, Work work, double tolerance)
{
    if (!context || !work)
        return {};
    const double period = clampedDelay(seconds, shortestPeriod);
    return schedule({.seconds = period, .tolerance = allowedSlack(tolerance), .repeats = true}, context, std::move(work));
}

Date Scheduler::rearmed(Date due, double seconds, Date now)
{
    // Due at 100 with a delay of 10: a clock set back to 50 gives 60, while at 105 the 100 stays,
    // already past.
    return std::min(due, now.adding(seconds));
}

} // namespace kit
