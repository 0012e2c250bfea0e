/*
 * Turns application-use records into runs of continuous use and the breaks between them. Records
 * are clipped to the window, the use still in progress is added from the idle time, and the sorted
 * spans are merged wherever the gap is shorter than the minimum. Breaks are then the gaps between
 * neighbouring runs, and the idle time decides whether the user counts as present or away.
 */
#include "kit/widgets/screentime/MacScreenTimeBreaks.h"

#include "kit/widgets/screentime/MacScreenTimeSummary.h"

#include <algorithm>
#include <cmath>

namespace kit {

MacScreenTimeBreaks MacScreenTimeBreaks::compute(const QList<MacScreenTimeRecord> &records, Date from, Date now,
                                                 const QSet<QString> &excluding, double idle, double minimum)
{
    const double f = from.secondsSinceReference;
    const double n = now.secondsSinceReference;
    QList<MacScreenTime::Span> spans;
    std::optional<double> latestEnd;
    for (const MacScreenTimeRecord &record : records) {
        // A NaN end would fail the comparison below and be taken for now, making a use that lasts
        // until this moment.
        if (std::isnan(record.start) || std::isnan(record.end))
            continue;
        // Clip it to the window.
        const double s = record.start <= f ? f : record.start;
        const double e = n < record.end ? n : record.end;
        if (!(e > s))
            continue;
        // Excluded applications still show that the user was there.
        latestEnd = latestEnd ? std::max(*latestEnd, e) : e;
        if (!excluding.contains(record.bundleID))
            spans.append({s, e});
    }
    const bool away = idle >= minimum;
    // With a minimum of 600, an idle time of 700 puts the end of activity 700 seconds ago, while
    // 90 counts as use up to now. Without a usable record no use in progress is assumed.
    const double activityEnd = away ? n - idle : n;
    // The database records a use only when it ends: the one in progress runs from the last
    // recorded end to the presumed end of activity.
    if (latestEnd && activityEnd > *latestEnd)
        spans.append({*latestEnd, activityEnd});
    // The merge below compares each span with the last run only, so it needs them in order of
    // start.
    std::sort(spans.begin(), spans.end(),
              [](const MacScreenTime::Span &a, const MacScreenTime::Span &b) { return a.start < b.start; });

    QList<MacScreenTime::Span> runs;
    for (const MacScreenTime::Span &span : spans) {
        // Overlapping spans have a negative gap and merge too. The larger end is kept because a
        // span can lie inside the run: 200 to 300 within 0 to 1000 leaves the end at 1000. A gap
        // of exactly the minimum starts a new run.
        if (!runs.isEmpty() && span.start - runs.last().end < minimum)
            runs.last().end = std::max(runs.last().end, span.end);
        else
            runs.append(span);
    }

    MacScreenTimeBreaks result;
    for (qsizetype i = 0; i < runs.size(); ++i) {
        result.runs.append({Date{runs[i].start}, Date{runs[i].end}});
        if (i > 0)
            result.breaks.append({Date{runs[i - 1].end}, Date{runs[i].start}});
    }
    if (!runs.isEmpty())
        result.firstUse = Date{runs.first().start};
    // A recorded use can end later than the idle time suggests; the later moment wins, so being
    // away never begins inside a run.
    if (away)
        result.awaySince = Date{runs.isEmpty() ? n - idle : std::max(runs.last().end, n - idle)};
    else if (!runs.isEmpty())
        result.runStart = Date{runs.last().start};
    return result;
}

std::optional<double> MacScreenTimeBreaks::longestBreak() const
{
    std::optional<double> longest;
    for (const Interval &pause : breaks) {
        const double length = pause.end.secondsSince(pause.start);
        longest = longest ? std::max(*longest, length) : length;
    }
    return longest;
}

} // namespace kit
