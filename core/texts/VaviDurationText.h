#pragma once

#include <QString>

namespace vavi {

// A span of seconds written out for reading: whole hours, minutes and seconds with their full
// unit names, units of zero left out, joined by commas ("1 hour", "10 minutes", "24 hours",
// "1 hour, 30 minutes"). Fractions of a second are dropped. Zero, a negative span and NaN read
// "0 seconds"; a span too long to count is capped, never wrapped.
QString durationText(double seconds);

} // namespace vavi
