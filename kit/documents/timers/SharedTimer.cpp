/*
 * Runs a countdown timer as a small state machine over running, paused and finished. A running or
 * finished timer is described by its end date and a paused one by the seconds it has left, and
 * each transition swaps one for the other. Remaining time, overtime, progress and text are
 * computed from these for the moment the caller passes in. Time does not finish a timer by itself:
 * finishIfDue has to be called. Reading from JSON fills gaps but does not judge the result, which
 * is the task of isValid.
 */
#include "kit/documents/timers/SharedTimer.h"

#include "kit/foundation/UuidText.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace kit {

namespace {

bool isPositiveLength(double seconds)
{
    return std::isfinite(seconds) && seconds > 0;
}

// Raised to 0 when negative; a value that is no number counts as 0 too.
double atLeastZero(double value)
{
    return value > 0 ? value : 0;
}

// A whole number of seconds as a 64-bit integer, held to its range: times beyond it read as
// the largest count rather than wrapping around.
qint64 wholeSeconds(double value)
{
    // Written as a negation so that NaN gives 0 too.
    if (!(value > 0))
        return 0;
    // 2^63 is the first double beyond the type's range, and casting it or anything larger is
    // undefined behaviour in C++.
    if (!(value < 0x1p63))
        return std::numeric_limits<qint64>::max();
    return static_cast<qint64>(value);
}

std::optional<double> number(const QJsonObject &object, QLatin1StringView key)
{
    const QJsonValue value = object.value(key);
    if (!value.isDouble() || !std::isfinite(value.toDouble()))
        return std::nullopt;
    return value.toDouble();
}

std::optional<Date> date(const QJsonObject &object, QLatin1StringView key)
{
    const std::optional<double> seconds = number(object, key);
    return seconds ? std::optional<Date>(Date{*seconds}) : std::nullopt;
}

std::optional<QString> text(const QJsonObject &object, QLatin1StringView key)
{
    const QJsonValue value = object.value(key);
    return value.isString() ? std::optional<QString>(value.toString()) : std::nullopt;
}

} // namespace

std::optional<SharedTimer> SharedTimer::make(const std::optional<QString> &label, double duration, Date now,
                                             const std::optional<QUuid> &ownerWidget, const QUuid &id)
{
    // A finite length can still push the end beyond what a double holds, so the end date is tested
    // as well.
    if (!isPositiveLength(duration) || !std::isfinite(now.adding(duration).secondsSinceReference))
        return std::nullopt;
    return SharedTimer{.id = id,
                       .label = label,
                       .initialDuration = duration,
                       .duration = duration,
                       .phase = Phase::running,
                       .endDate = now.adding(duration),
                       .pausedRemaining = std::nullopt,
                       .createdAt = now,
                       .finishedAt = std::nullopt,
                       .ownerWidget = ownerWidget,
                       .ringer = std::nullopt};
}

bool SharedTimer::isValid() const
{
    if (!isPositiveLength(duration) || !isPositiveLength(initialDuration))
        return false;
    // Exactly one of endDate and pausedRemaining may be set: the remaining seconds while paused,
    // the end date otherwise. Code that changes the phase must change both.
    if (phase == Phase::paused)
        return !endDate && pausedRemaining && std::isfinite(*pausedRemaining) && *pausedRemaining >= 0;
    return endDate && !pausedRemaining;
}

bool SharedTimer::isExpired(Date now) const
{
    // The age is counted from the end date and not from finishedAt, so a timer that was noticed
    // late has less time left to linger.
    return phase == Phase::finished && endDate && now.secondsSince(*endDate) > finishedLinger;
}

// Lower ranks come first: finished, then running, then paused.
int SharedTimer::displayRank() const
{
    switch (phase) {
    case Phase::finished:
        return 0;
    case Phase::running:
        return 1;
    case Phase::paused:
        break;
    }
    return 2;
}

double SharedTimer::remaining(Date now) const
{
    switch (phase) {
    case Phase::running:
        // A running timer without an end date is measured against `now` itself and so has 0 left.
        return atLeastZero(endDate.value_or(now).secondsSince(now));
    case Phase::paused:
        return atLeastZero(pausedRemaining.value_or(0));
    case Phase::finished:
        break;
    }
    return 0;
}

double SharedTimer::overtime(Date now) const
{
    if (phase != Phase::finished || !endDate)
        return 0;
    return atLeastZero(now.secondsSince(*endDate));
}

double SharedTimer::progress(Date now) const
{
    // Without a positive length the division below has no meaning, so the timer counts as
    // complete. NaN takes this path too.
    if (!(duration > 0))
        return 1;
    // With a duration of 60 and 15 seconds remaining, this gives 1 - 0.25 = 0.75. NaN is replaced
    // first because std::clamp would pass it through.
    const double done = 1 - remaining(now) / duration;
    return std::clamp(std::isnan(done) ? 0.0 : done, 0.0, 1.0);
}

qint64 SharedTimer::remainingSeconds(Date now) const
{
    // Rounding up keeps a started second on display until it has passed. Taking off the tolerance
    // first makes the count reach 0 at the same moment isDue turns true.
    return wholeSeconds(std::ceil(remaining(now) - dueTolerance));
}

qint64 SharedTimer::overtimeSeconds(Date now) const
{
    // Overtime rounds down, and the tolerance lifts a value just short of a whole second to that
    // second.
    return wholeSeconds(std::floor(overtime(now) + dueTolerance));
}

QString SharedTimer::displayText(Date now) const
{
    if (phase == Phase::finished)
        return u'+' + clockText(overtimeSeconds(now));
    return clockText(remainingSeconds(now));
}

bool SharedTimer::isDue(Date now) const
{
    return phase == Phase::running && endDate && endDate->secondsSince(now) <= dueTolerance;
}

bool SharedTimer::finishIfDue(Date now, const std::optional<QString> &ringerText)
{
    if (!isDue(now))
        return false;
    // The end date stays in place, because overtime and isExpired count from it. finishedAt holds
    // the moment the end was noticed, which may be later.
    phase = Phase::finished;
    finishedAt = now;
    ringer = ringerText;
    return true;
}

bool SharedTimer::pause(Date now)
{
    if (phase != Phase::running)
        return false;
    // This must come before the two lines below: remaining needs both the running phase and the
    // end date.
    pausedRemaining = endDate ? remaining(now) : 0.0;
    endDate.reset();
    phase = Phase::paused;
    return true;
}

bool SharedTimer::resume(Date now)
{
    if (phase != Phase::paused)
        return false;
    // The new end is worked out from pausedRemaining before that is cleared. Time spent paused
    // therefore does not count.
    endDate = now.adding(pausedRemaining.value_or(0));
    pausedRemaining.reset();
    phase = Phase::running;
    return true;
}

bool SharedTimer::addTime(double seconds, double maximum, Date now)
{
    if (!isPositiveLength(seconds))
        return false;
    switch (phase) {
    case Phase::running: {
        const double left = endDate.value_or(now).secondsSince(now);
        // The maximum limits the time left, not the total. With 50 seconds left, a maximum of 60
        // and 30 asked for, 10 are added. An overdue timer counts as having nothing left, so it
        // can take up to the whole maximum.
        const double added = std::min(left < 0 ? maximum : maximum - left, seconds);
        if (!(added > 0) || !endDate)
            return false;
        endDate = endDate->adding(added);
        // The duration grows by the same amount as the time left, so the time already run, their
        // difference, stays as it was.
        duration += added;
        return true;
    }
    case Phase::paused: {
        const double held = pausedRemaining.value_or(0);
        const double added = std::min(maximum - held, seconds);
        if (!(added > 0))
            return false;
        pausedRemaining = held + added;
        duration += added;
        return true;
    }
    case Phase::finished:
        break;
    }
    // A new run as long as the added time, held to the maximum. A maximum of 0 or less would
    // give a run of no length, which the next read of the document would drop with the timer.
    const double length = std::min(seconds, maximum);
    if (!isPositiveLength(length))
        return false;
    // initialDuration is left alone, so a later restart goes back to the length the timer was made
    // with.
    duration = length;
    endDate = now.adding(length);
    phase = Phase::running;
    finishedAt.reset();
    ringer.reset();
    return true;
}

bool SharedTimer::removeTime(double seconds, double minimum, Date now)
{
    if (!isPositiveLength(seconds))
        return false;
    switch (phase) {
    case Phase::running: {
        if (!endDate)
            return false;
        const double left = endDate->secondsSince(now);
        // An overdue timer counts as having 0 left. With 50 seconds left and 30 to remove, 20
        // remain, which passes a minimum of 10 but not one of 25.
        const double after = left >= 0 ? left - seconds : -seconds;
        // Unlike addTime, which adds as much as fits, removal is all or nothing. The duration must
        // also stay above 0, or isValid would reject the timer.
        if (!(after >= minimum) || !(duration - seconds > 0))
            return false;
        endDate = endDate->adding(-seconds);
        duration -= seconds;
        return true;
    }
    case Phase::paused: {
        const double held = pausedRemaining.value_or(0);
        // A paused timer holding less than nothing would be dropped on the next read, so the
        // held time never goes below 0 whatever minimum is asked for.
        if (!(held - seconds >= std::max(minimum, 0.0)) || !(duration - seconds > 0))
            return false;
        pausedRemaining = held - seconds;
        duration -= seconds;
        return true;
    }
    case Phase::finished:
        break;
    }
    // A finished timer has no time left to take away.
    return false;
}

// Works from every phase and sets or clears each field that depends on it, so nothing of the
// earlier run remains. Time added or removed since is undone by going back to initialDuration.
bool SharedTimer::restart(Date now)
{
    duration = initialDuration;
    endDate = now.adding(initialDuration);
    pausedRemaining.reset();
    finishedAt.reset();
    ringer.reset();
    phase = Phase::running;
    return true;
}

QString SharedTimer::clockText(qint64 seconds)
{
    const qint64 s = std::max<qint64>(seconds, 0);
    // 3725 seconds read as 1:02:05, while 125 read as 2:05.
    if (s >= 3600)
        return QString::asprintf("%lld:%02lld:%02lld", s / 3600, s % 3600 / 60, s % 60);
    return QString::asprintf("%lld:%02lld", s / 60, s % 60);
}

std::optional<SharedTimer> SharedTimer::fromJson(const QJsonValue &element)
{
    const QJsonObject object = element.toObject();
    const std::optional<QUuid> id = uuidFromText(object.value("id"_L1).toString());
    if (!element.isObject() || !id)
        return std::nullopt;
    const std::optional<double> initial = number(object, "initialDuration"_L1);
    const std::optional<double> length = number(object, "duration"_L1);
    // Each length stands in for the other, so a timer stored with a "duration" of 300 alone gets
    // 300 for both. With neither the lengths are 0, which isValid rejects.
    SharedTimer timer{.id = *id,
                      .label = text(object, "label"_L1),
                      .initialDuration = initial.value_or(length.value_or(0)),
                      .duration = length.value_or(initial.value_or(0)),
                      .phase = Phase::paused,
                      .endDate = date(object, "endDate"_L1),
                      .pausedRemaining = number(object, "pausedRemaining"_L1),
                      .createdAt = distantPast,
                      .finishedAt = date(object, "finishedAt"_L1),
                      .ownerWidget = uuidFromText(object.value("ownerWidget"_L1).toString()),
                      .ringer = text(object, "ringer"_L1)};
    // A phase name that reads is taken as stored, even if the other fields do not fit it.
    // Otherwise the dates decide: an end date means running, or finished if finishedAt is there
    // too, and no end date leaves the timer paused.
    if (const std::optional<Phase> stored = enumFromName<Phase>(object.value("phase"_L1).toString())) {
        timer.phase = *stored;
    } else if (timer.endDate) {
        timer.phase = timer.finishedAt ? Phase::finished : Phase::running;
        // A timer taken for running or finished must not hold paused seconds as well, or isValid
        // would refuse it.
        timer.pausedRemaining.reset();
    }
    if (const std::optional<Date> created = date(object, "createdAt"_L1))
        timer.createdAt = *created;
    else if (timer.endDate)
        timer.createdAt = timer.endDate->adding(-timer.duration);
    return timer;
}

QJsonObject SharedTimer::toJson() const
{
    QJsonObject object{{"id"_L1, uuidText(id)},
                       {"initialDuration"_L1, initialDuration},
                       {"duration"_L1, duration},
                       {"phase"_L1, enumName(phase)},
                       {"createdAt"_L1, createdAt.toJson()}};
    // Empty optionals are left out rather than written as null, and fromJson reads a missing key
    // as empty.
    if (label)
        object.insert("label"_L1, *label);
    if (endDate)
        object.insert("endDate"_L1, endDate->toJson());
    if (pausedRemaining)
        object.insert("pausedRemaining"_L1, *pausedRemaining);
    if (finishedAt)
        object.insert("finishedAt"_L1, finishedAt->toJson());
    if (ownerWidget)
        object.insert("ownerWidget"_L1, uuidText(*ownerWidget));
    if (ringer)
        object.insert("ringer"_L1, *ringer);
    return object;
}

} // namespace kit
