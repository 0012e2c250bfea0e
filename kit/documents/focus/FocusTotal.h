#pragma once

#include <QtGlobal>

#include <limits>

namespace kit {

// Finished focus minutes and rounds of one day, of one application or of all of them.
struct FocusTotal {
    qint64 minutes = 0;
    qint64 rounds = 0;

    static constexpr FocusTotal zero() { return {}; }

    // Adds another total; sums that no longer fit in 64 bits stay at the largest (or smallest)
    // number, so tallies another program wrote huge cannot overflow the week's sums.
    FocusTotal &operator+=(const FocusTotal &other)
    {
        minutes = saturatingAdd(minutes, other.minutes);
        rounds = saturatingAdd(rounds, other.rounds);
        return *this;
    }

    static constexpr qint64 saturatingAdd(qint64 a, qint64 b)
    {
        qint64 sum = 0;
        if (__builtin_add_overflow(a, b, &sum))
            return b > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
        return sum;
    }

    friend bool operator==(const FocusTotal &, const FocusTotal &) = default;
};

} // namespace kit
