#pragma once

#include <QString>

namespace kit {

// The short texts a sun widget writes about the day's length.
namespace DaylightText {

// "13h 5m", "13h", "45m": whole minutes, halves rounded away from zero. A number of seconds
// that is not finite counts as 0.
QString length(double seconds);
// "2m 13s longer than yesterday", "1h 1m shorter than yesterday", "Same as yesterday".
QString change(double today, double yesterday);

} // namespace DaylightText

} // namespace kit
