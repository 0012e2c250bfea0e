#pragma once

#include "kit/foundation/Date.h"
#include "kit/widgets/screentime/MacScreenTimeRecord.h"
#include "kit/widgets/screentime/MacScreenTimeSummary.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QTimeZone>

#include <algorithm>
#include <cmath>

namespace kit::MacScreenTime {

// Seconds of use per key for each of the 24 hours of the zone's day, from records clipped to
// [from, to). Each application's overlapping uses count once; when applications overlap, an
// hour's keys are scaled down to the time anything was in use in it. `key` maps a bundle
// identifier to the key it is shown under and is called once per application used.
template <typename Key, typename KeyOf>
QList<QHash<Key, double>> hourlyBreakdown(const QList<MacScreenTimeRecord> &records, Date from, Date to,
                                          const QTimeZone &zone, const QSet<QString> &excluding, KeyOf key)
{
    const double f = from.secondsSinceReference;
    const double t = to.secondsSinceReference;
    QHash<QString, QList<Span>> byApp;
    QList<QString> order; // applications in the order first met, so `key` is called in it
    for (const MacScreenTimeRecord &record : records) {
        if (excluding.contains(record.bundleID) || std::isnan(record.start) || std::isnan(record.end))
            continue;
        const double s = std::max(record.start, f);
        const double e = std::min(t, record.end);
        if (!(e > s))
            continue;
        auto found = byApp.find(record.bundleID);
        if (found == byApp.end()) {
            order.append(record.bundleID);
            found = byApp.insert(record.bundleID, {});
        }
        found->append({s, e});
    }

    QList<QHash<Key, double>> hours(24);
    QList<double> totals(24, 0.0);
    QList<Span> all;
    for (const QString &app : order) {
        const Key k = key(app);
        const QList<Span> &spans = byApp[app];
        all.append(spans);
        for (const Span &span : mergedSpans(spans)) {
            for (const HourPiece &piece : hourPieces(span, zone))
                hours[piece.hour][k] += piece.seconds;
        }
    }
    for (const Span &span : mergedSpans(all)) {
        for (const HourPiece &piece : hourPieces(span, zone))
            totals[piece.hour] += piece.seconds;
    }
    for (int hour = 0; hour < 24; ++hour) {
        double sum = 0;
        for (const double seconds : std::as_const(hours[hour]))
            sum += seconds;
        if (sum > 0 && sum > totals[hour]) {
            const double scale = totals[hour] / sum;
            for (double &seconds : hours[hour])
                seconds *= scale;
        }
    }
    return hours;
}

} // namespace kit::MacScreenTime
