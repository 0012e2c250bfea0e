#pragma once

#include "kit/foundation/Date.h"
#include "kit/widgets/screentime/MacScreenTimeRecord.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace kit {

// When the user first used the computer in a window, the stretches of continuous use (runs),
// the breaks between them, and whether the user is at it now or away since when. It is
// computed from application-use records and the idle time the caller reads; nothing else.
struct MacScreenTimeBreaks {
    struct Interval {
        Date start;
        Date end;
        friend bool operator==(const Interval &, const Interval &) = default;
    };

    std::optional<Date> firstUse;
    QList<Interval> runs;
    QList<Interval> breaks;
    std::optional<Date> runStart;  // the current run's start while the user is present
    std::optional<Date> awaySince; // while the user is away

    // A pause of ten minutes or more is a break.
    static constexpr double minimumBreak = 600;

    static MacScreenTimeBreaks compute(const QList<MacScreenTimeRecord> &records, Date from, Date now,
                                       const QSet<QString> &excluding, double idle,
                                       double minimumBreak = MacScreenTimeBreaks::minimumBreak);

    // The longest break in seconds; nothing without breaks.
    std::optional<double> longestBreak() const;

    friend bool operator==(const MacScreenTimeBreaks &, const MacScreenTimeBreaks &) = default;
};

} // namespace kit
