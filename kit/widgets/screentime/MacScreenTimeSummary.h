#pragma once

#include "kit/foundation/Date.h"
#include "kit/widgets/screentime/MacScreenTimeDay.h"
#include "kit/widgets/screentime/MacScreenTimeRecord.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QTimeZone>

#include <optional>

namespace kit::MacScreenTime {

// A stretch of use, in seconds since 2001-01-01 UTC, end after start.
struct Span {
    double start = 0;
    double end = 0;
    friend bool operator==(const Span &, const Span &) = default;
};

// A piece of a span within one clock hour of a zone.
struct HourPiece {
    int hour = 0;
    double seconds = 0;
};

// The maker's own applications, the login window and the screen saver, and the running
// application itself: their use is no screen time of the user's.
QSet<QString> excludedBundleIDs(const std::optional<QString> &ownIdentifier);

// The sorted union of the spans; touching spans merge.
QList<Span> mergedSpans(QList<Span> spans);

// The span cut at the zone's hour boundaries, at most 64 pieces. On the day the clocks go back
// the repeated hour's pieces carry the same hour number.
QList<HourPiece> hourPieces(Span span, const QTimeZone &zone);

// The summary of one day's range from records that may reach beyond it: each use clipped to
// the range, excluded applications left out.
MacScreenTimeDay daySummary(const QList<MacScreenTimeRecord> &records, Date start, Date end, const QTimeZone &zone,
                            const QSet<QString> &excluding);

// Each given day's summary (today's range ends at now; a day not begun is empty) from one
// read of the database; nothing when it cannot be read.
std::optional<QList<MacScreenTimeDay>> summaries(const QString &path, const QList<Date> &days, Date now,
                                                 const QTimeZone &zone, const QSet<QString> &excluding);

// The mean total of the days that have any use.
std::optional<double> averageSeconds(const QList<MacScreenTimeDay> &days);

// The start of the local day holding the moment, and of the day `days` later; a moment that
// is not finite stays as it is.
Date startOfDay(Date moment, const QTimeZone &zone);
Date dayAfter(Date dayStart, int days, const QTimeZone &zone);

} // namespace kit::MacScreenTime
