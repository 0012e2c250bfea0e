/*
 * Models guided breathing as a fixed cycle of timed steps, repeated for a whole number of breaths.
 * A session turns requested minutes into breaths and knows its length and when the next step
 * begins; a moment is then computed afresh from the session and a point in time, with no state
 * carried between calls. Each of these calculations reads the same step list, so a change to a
 * pattern's steps carries through to its length, its texts and its animation.
 */
#include "kit/widgets/calendar/BreathingExercise.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace Qt::StringLiterals;

namespace kit {

namespace {

using Kind = BreathingStep::Kind;

// Whole seconds rounded up, at least 1, within 64 bits.
qint64 roundedUp(double seconds)
{
    // The negated test sends zero, negative values and values that are not a number to 1. The
    // upper bound lies just under the 64-bit limit, where the cast would no longer be defined.
    const double up = std::ceil(seconds);
    if (!(up >= 1))
        return 1;
    return up >= 9.0e18 ? Q_INT64_C(9000000000000000000) : static_cast<qint64>(up);
}

// What the user reads for a step: both holds read "Hold", and no step at all "Breathe".
QString stepText(std::optional<Kind> step, QStringView in, QStringView out)
{
    if (!step)
        return u"Breathe"_s;
    if (*step == Kind::inhale)
        return in.toString();
    if (*step == Kind::exhale)
        return out.toString();
    return u"Hold"_s;
}

} // namespace

namespace BreathingPatterns {

// The list must not be empty: duration() and BreathingMoment::make() take its last step without
// checking, and the cycle length is used as a divisor.
QList<BreathingStep> steps(BreathingPattern pattern)
{
    switch (pattern) {
    case BreathingPattern::box:
        return {{Kind::inhale, 4}, {Kind::holdFull, 4}, {Kind::exhale, 4}, {Kind::holdEmpty, 4}};
    case BreathingPattern::relax:
        return {{Kind::inhale, 4}, {Kind::holdFull, 7}, {Kind::exhale, 8}};
    case BreathingPattern::calm:
        break;
    }
    return {{Kind::inhale, 5}, {Kind::exhale, 5}};
}

double cycle(BreathingPattern pattern)
{
    double sum = 0;
    for (const BreathingStep &step : steps(pattern))
        sum += step.seconds;
    return sum;
}

QString rhythm(BreathingPattern pattern)
{
    QStringList parts;
    // The cast drops a fraction, so the text matches the timing only while steps last whole
    // seconds.
    for (const BreathingStep &step : steps(pattern))
        parts.append(QString::number(static_cast<qint64>(step.seconds)));
    return parts.join(u'\u00B7');
}

QString summary(BreathingPattern pattern)
{
    QStringList parts;
    for (const BreathingStep &step : steps(pattern)) {
        const QString word = step.kind == Kind::inhale ? u"in"_s : step.kind == Kind::exhale ? u"out"_s : u"hold"_s;
        parts.append(word + u" for "_s + QString::number(static_cast<qint64>(step.seconds)));
    }
    QString text = parts.join(u", "_s);
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

} // namespace BreathingPatterns

BreathingSession BreathingSession::make(Date start, BreathingPattern pattern, qint64 minutes)
{
    // Rounds to the nearest whole breath: 5 minutes of box is 300 / 16 = 18.75, so 19 breaths.
    // Zero or negative minutes still give one breath.
    const double breaths = std::round(static_cast<double>(minutes) * 60 / BreathingPatterns::cycle(pattern));
    // A breath a second for a century is more than anyone asks for; larger counts stay there.
    return {start, pattern, static_cast<qint64>(std::clamp(breaths, 1.0, 3.0e9))};
}

double BreathingSession::duration() const
{
    const QList<BreathingStep> steps = BreathingPatterns::steps(pattern);
    double seconds = static_cast<double>(breaths) * BreathingPatterns::cycle(pattern);
    // A closing empty hold is left out, so the session ends with an exhale. For 19 box breaths
    // that makes 19 * 16 - 4 = 300 seconds.
    if (steps.last().kind == Kind::holdEmpty)
        seconds -= steps.last().seconds;
    return seconds;
}

double BreathingSession::nextChange(double elapsed) const
{
    const double e = elapsed > 0 ? elapsed : 0;
    const double cycleLength = BreathingPatterns::cycle(pattern);
    // Starts at the beginning of the current cycle and adds steps until the sum lies beyond the
    // elapsed time. In the relax pattern, 5 seconds in, the sum goes 0, 4, 11 and stops at 11. The
    // millisecond of tolerance makes a call just short of a boundary, such as 3.9995, count that
    // boundary as reached and return the one after it.
    double acc = std::floor(e / cycleLength) * cycleLength;
    for (const BreathingStep &step : BreathingPatterns::steps(pattern)) {
        if (acc > e + 0.001)
            break;
        acc += step.seconds;
    }
    return std::min(acc, duration());
}

BreathingMoment BreathingMoment::make(const std::optional<BreathingSession> &session, Date at)
{
    if (!session)
        return {};
    const double elapsed = at.secondsSince(session->start);
    const double duration = session->duration();
    // Before the start, after the end, or at a moment that is not a number: at rest.
    if (!(elapsed >= 0) || !(elapsed < duration))
        return {};
    const QList<BreathingStep> steps = BreathingPatterns::steps(session->pattern);
    const double cycleLength = BreathingPatterns::cycle(session->pattern);
    const double breath = std::trunc(elapsed / cycleLength);
    double within = elapsed - breath * cycleLength;
    // The loop tests every step but the last, which is the default, so a remainder left by
    // rounding still finds a step. For relax at 24 seconds, breath is 1 and 5 seconds remain; less
    // the inhale's 4, that is 1 second into the hold.
    BreathingStep step = steps.last();
    for (qsizetype i = 0; i + 1 < steps.size(); ++i) {
        if (within < steps[i].seconds) {
            step = steps[i];
            break;
        }
        within -= steps[i].seconds;
    }
    const double progress = std::min(within / step.seconds, 1.0);
    // Half a cosine wave maps 0 to 0, 0.5 to 0.5 and 1 to 1 with no slope at either end, so the
    // movement starts and stops gently.
    const double ease = (1 - std::cos(progress * std::numbers::pi)) / 2;

    BreathingMoment moment;
    moment.step = step.kind;
    switch (step.kind) {
    case Kind::inhale: {
        // The first inhale rises from the resting fullness and the last exhale returns to it;
        // breaths in between use the full range from 0 to 1.
        const double from = breath == 0 ? restingFullness : 0;
        moment.fullness = from + (1 - from) * ease;
        break;
    }
    case Kind::holdFull:
        moment.fullness = 1;
        break;
    case Kind::exhale: {
        const double depth = breath == static_cast<double>(session->breaths - 1) ? 1 - restingFullness : 1;
        moment.fullness = 1 - ease * depth;
        break;
    }
    case Kind::holdEmpty:
        moment.fullness = 0;
        break;
    }
    // Rounded up, a 4-second step counts 4, 3, 2, 1 and does not show 0.
    moment.count = roundedUp(step.seconds - within);
    moment.secondsLeft = roundedUp(duration - elapsed);
    moment.left = (duration - elapsed) / duration;
    return moment;
}

QString BreathingMoment::word() const
{
    return stepText(step, u"In", u"Out");
}

QString BreathingMoment::prompt() const
{
    return stepText(step, u"Breathe in", u"Breathe out");
}

} // namespace kit
