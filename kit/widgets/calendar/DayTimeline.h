#pragma once

#include "kit/foundation/Date.h"
#include "kit/foundation/LocalCalendar.h"

#include <QList>

#include <cmath>
#include <utility>

namespace kit {

// When a widget showing a value of time must redraw: the instants of a span at which the value
// changes, sampled on a grid of whole steps from 2001, and the coming midnights.
namespace DayTimeline {

template <typename Value>
struct Moment {
    Date date;
    Value value;
    friend bool operator==(const Moment &, const Moment &) = default;
};

// However small the step or long the span, no more than this many instants are sampled.
inline constexpr qint64 sampleLimit = 100'000;

// The start with its value, then each grid instant before `end` whose value differs from the
// last kept one, at most `limit` moments in all. Instants are computed from a whole index, never
// by adding steps up, and sampling stops when they no longer move forward, so a step too small
// to move a date on ends the walk rather than looping forever.
template <typename ValueAt>
auto moments(Date start, Date end, double step, qint64 limit, ValueAt valueAt)
{
    using Value = decltype(valueAt(start));
    QList<Moment<Value>> list{{start, valueAt(start)}};
    if (!(step > 0) || !std::isfinite(step))
        return list;
    const double first = std::floor(start.secondsSinceReference / step);
    double previous = start.secondsSinceReference;
    for (qint64 i = 1; i <= sampleLimit && list.size() < limit; ++i) {
        const double t = (first + static_cast<double>(i)) * step;
        if (!(t < end.secondsSinceReference) || !(t > previous))
            break;
        previous = t;
        Value value = valueAt(Date{t});
        if (!(value == list.last().value))
            list.append({Date{t}, std::move(value)});
    }
    return list;
}

// The starts of the `count` days after the day holding `date`.
QList<Date> midnights(Date date, qint64 count, const LocalCalendar &calendar);

} // namespace DayTimeline

} // namespace kit
