/*
 * Turns raw use records into day summaries. summaries makes one range per requested day, reads the
 * database once over the window covering them all, and hands the same records to daySummary for
 * each range. There the uses are clipped, grouped by application and merged before their seconds
 * are added, so that overlapping rows count once. The functions keep no state between calls, and
 * times stay in seconds since 2001-01-01 UTC except where the zone or the calendar is asked.
 */
#include "kit/widgets/screentime/MacScreenTimeSummary.h"

#include "kit/system/Brand.h"
#include "kit/system/FamilyApp.h"
#include "kit/widgets/screentime/MacScreenTimeDatabase.h"

#include <QDateTime>
#include <QHash>

#include <algorithm>
#include <cmath>

namespace kit::MacScreenTime {

namespace {

// Bounds the loop in hourPieces. A day of 25 hours needs 25 pieces, so only spans longer than a
// day's range reach the bound; what lies beyond it gets no piece.
constexpr int piecesPerSpan = 64;

// Use is ranked by time; equal times by identifier, which for identifiers' letters, digits,
// hyphens and dots is their byte order.
bool ranksBefore(const MacScreenTimeApp &a, const MacScreenTimeApp &b)
{
    if (a.seconds != b.seconds)
        return a.seconds > b.seconds;
    // The tie-break makes the order repeatable: daySummary collects the applications from a hash,
    // whose iteration order is not fixed.
    return a.bundleID < b.bundleID;
}

double totalOf(const QList<Span> &spans)
{
    double total = 0;
    for (const Span &span : spans)
        total += span.end - span.start;
    return total;
}

QDateTime utcOf(double seconds)
{
    // floor rounds to the earlier millisecond on both sides of 1970, where a bare cast would round
    // negative times towards zero.
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(std::floor((seconds + Date::unixOffset) * 1000.0)),
                                          QTimeZone::utc());
}

} // namespace

QSet<QString> excludedBundleIDs(const std::optional<QString> &ownIdentifier)
{
    QSet<QString> excluded{QStringLiteral("com.apple.loginwindow"), QStringLiteral("com.apple.ScreenSaver.Engine")};
    for (const QLatin1StringView word : FamilyApp::words)
        excluded.insert(Brand::bundlePrefix + word);
    if (ownIdentifier && !ownIdentifier->isEmpty())
        excluded.insert(*ownIdentifier);
    return excluded;
}

QList<Span> mergedSpans(QList<Span> spans)
{
    // Sorted by start, a span can only meet the last merged one, so a single pass is enough.
    std::sort(spans.begin(), spans.end(), [](const Span &a, const Span &b) { return a.start < b.start; });
    QList<Span> merged;
    for (const Span &span : spans) {
        // The max keeps the longer end when a span lies inside the previous one: 0–10, 5–8 and
        // 10–12 become 0–12.
        if (!merged.isEmpty() && !(merged.last().end < span.start))
            merged.last().end = std::max(merged.last().end, span.end);
        else
            merged.append(span);
    }
    return merged;
}

QList<HourPiece> hourPieces(Span span, const QTimeZone &zone)
{
    QList<HourPiece> pieces;
    double cursor = span.start;
    for (int i = 0; i < piecesPerSpan && cursor < span.end; ++i) {
        // The local hour and its end from the zone's offset at the cursor: the offset changes
        // only at whole local hours, so the hour ends where the clock next shows :00.
        const int offset = zone.offsetFromUtc(utcOf(cursor));
        // Worked example: at 10:50 local time intoHour is 3000, so the hour ends 600 s after the
        // cursor and the piece is counted under hour 10.
        const double local = cursor + Date::unixOffset + offset;
        const double intoHour = local - 3600.0 * std::floor(local / 3600.0);
        const double hourEnd = cursor - intoHour + 3600.0;
        // Flooring to the day keeps the hour within 0 to 23 before 1970 too: a local time of -3600
        // gives -1 + 24 = 23.
        const int hour = static_cast<int>(std::floor(local / 3600.0 - 24.0 * std::floor(local / 86400.0)));
        // For very large times rounding can leave hourEnd no later than the cursor; the rest of
        // the span then goes into one piece, so that the loop still advances.
        const double pieceEnd = hourEnd > cursor ? std::min(hourEnd, span.end) : span.end;
        // Callers use the hour as an index into lists of 24.
        if (hour >= 0 && hour <= 23)
            pieces.append({hour, pieceEnd - cursor});
        cursor = pieceEnd;
    }
    return pieces;
}

MacScreenTimeDay daySummary(const QList<MacScreenTimeRecord> &records, Date start, Date end, const QTimeZone &zone,
                            const QSet<QString> &excluding)
{
    const double dayStart = start.secondsSinceReference;
    const double dayEnd = end.secondsSinceReference;
    QHash<QString, QList<Span>> byApp;
    QList<Span> all;
    std::optional<double> latest;
    for (const MacScreenTimeRecord &record : records) {
        // A time that is no number says nothing about when the use was.
        if (excluding.contains(record.bundleID) || std::isnan(record.start) || std::isnan(record.end))
            continue;
        // Clip it to the day.
        const double s = record.start > dayStart ? record.start : dayStart;
        const double e = std::min(dayEnd, record.end);
        // For a day of 0–86400, a use of 86000–87000 is clipped to 400 s, while one of 87000–88000
        // ends up with e before s and is dropped.
        if (!(e > s))
            continue;
        byApp[record.bundleID].append({s, e});
        all.append({s, e});
        latest = latest ? std::max(*latest, e) : e;
    }

    MacScreenTimeDay summary;
    summary.day = start;
    for (auto app = byApp.cbegin(); app != byApp.cend(); ++app) {
        const double seconds = totalOf(mergedSpans(app.value()));
        if (seconds > 0)
            summary.apps.append({app.key(), seconds});
    }
    std::sort(summary.apps.begin(), summary.apps.end(), ranksBefore);
    // The total comes from the union over all applications, not from their sums: one used 0–600
    // and another 300–900 have 600 s each, but the day has 900 s. The hours are cut from the same
    // union, so they agree with the total.
    const QList<Span> merged = mergedSpans(all);
    summary.totalSeconds = totalOf(merged);
    for (const Span &span : merged) {
        for (const HourPiece &piece : hourPieces(span, zone))
            summary.hourlySeconds[piece.hour] += piece.seconds;
    }
    if (latest)
        summary.lastRecorded = Date{*latest};
    return summary;
}

Date startOfDay(Date moment, const QTimeZone &zone)
{
    if (!std::isfinite(moment.secondsSinceReference))
        return moment;
    const QDate local = moment.toDateTime().toTimeZone(zone).date();
    // Where a clock change skips midnight, QDate::startOfDay gives the first moment that exists on
    // that date.
    return Date::fromDateTime(local.startOfDay(zone));
}

Date dayAfter(Date dayStart, int days, const QTimeZone &zone)
{
    if (!std::isfinite(dayStart.secondsSinceReference))
        return dayStart;
    // Steps by calendar date, since a day may last 23 or 25 hours; a negative count goes back, as
    // ScreenTime::recentDayStarts uses it.
    const QDate local = dayStart.toDateTime().toTimeZone(zone).date().addDays(days);
    const QDateTime next = local.startOfDay(zone);
    return next.isValid() ? Date::fromDateTime(next) : dayStart.adding(86400.0 * days);
}

std::optional<QList<MacScreenTimeDay>> summaries(const QString &path, const QList<Date> &days, Date now,
                                                 const QTimeZone &zone, const QSet<QString> &excluding)
{
    struct Range {
        Date start;
        Date end;
    };
    QList<Range> ranges;
    for (const Date day : days) {
        // Such a day is left out, so the result can be shorter than the list asked for.
        if (!std::isfinite(day.secondsSinceReference))
            continue;
        const Date next = dayAfter(day, 1, zone);
        const Date end = now < next ? now : next;
        // A day that has not begun gets an empty range, which no use survives clipping to, but it
        // still has its summary in the result.
        ranges.append({day, end > day ? end : day});
    }
    if (ranges.isEmpty())
        return QList<MacScreenTimeDay>{};
    Date from = ranges.first().start;
    Date to = ranges.first().end;
    // The window also spans any gap between the days; records from the gap are dropped when
    // daySummary clips.
    for (const Range &range : ranges) {
        from = std::min(from, range.start);
        to = std::max(to, range.end);
    }
    to = std::max(to, from);
    const std::optional<QList<MacScreenTimeRecord>> records = readRecords(path, from, to, now);
    if (!records)
        return std::nullopt;
    QList<MacScreenTimeDay> result;
    for (const Range &range : ranges)
        result.append(daySummary(*records, range.start, range.end, zone, excluding));
    return result;
}

std::optional<double> averageSeconds(const QList<MacScreenTimeDay> &days)
{
    double total = 0;
    int counted = 0;
    for (const MacScreenTimeDay &day : days) {
        // Days without use don't pull the mean down: totals of 3600, 0 and 7200 average 5400, not
        // 3600.
        if (day.isEmpty())
            continue;
        total += day.totalSeconds;
        ++counted;
    }
    if (counted == 0)
        return std::nullopt;
    return total / counted;
}

} // namespace kit::MacScreenTime
