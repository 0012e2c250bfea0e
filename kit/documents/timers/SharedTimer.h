#pragma once

#include "kit/foundation/Date.h"
#include "kit/foundation/EnumNames.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QUuid>

#include <optional>

namespace kit {

// The state of a shared timer, stored by its case name.
enum class TimerPhase { running, paused, finished };

template <>
struct EnumNames<TimerPhase> {
    static constexpr std::array<std::string_view, 3> names{"running", "paused", "finished"};
};

// One timer of the shared document "timers". It runs toward `endDate`, holds the seconds left
// while paused, or has ended and counts the time since. A timer of a widget of the sibling
// widget application carries that widget's id as `ownerWidget`; one without is a free timer.
// Every reading and change is told the moment; a change that does not apply returns false
// and leaves the timer as it was.
struct SharedTimer {
    using Phase = TimerPhase;

    // A running timer whose end is at most this far away counts as ended, and the whole-second
    // readings are nudged by it so a value just past a second does not show the next one.
    static constexpr double dueTolerance = 0.01;
    // How long a finished timer still counts after its end.
    static constexpr double finishedLinger = 3600;

    QUuid id;
    std::optional<QString> label;
    // The length it was started with; a restart runs it again.
    double initialDuration = 0;
    // The length of the current run, grown or shrunk by added or removed time.
    double duration = 0;
    Phase phase = Phase::paused;
    // Running: when it ends; finished: when it ended; paused: absent.
    std::optional<Date> endDate;
    // Paused: the seconds that were left.
    std::optional<double> pausedRemaining;
    Date createdAt = distantPast;
    std::optional<Date> finishedAt;
    std::optional<QUuid> ownerWidget;
    // Who marked it finished.
    std::optional<QString> ringer;

    // A running timer of `duration` seconds from now. None for a length that is not a finite
    // number above 0: stored, such a timer would vanish on the next read.
    static std::optional<SharedTimer> make(const std::optional<QString> &label, double duration, Date now,
                                           const std::optional<QUuid> &ownerWidget, const QUuid &id);

    // What a stored timer must be to be kept: finite positive lengths; paused with a held time
    // of 0 or more and no end; running or finished with an end and no held time.
    bool isValid() const;
    // Finished more than an hour ago; such a timer is no longer shown.
    bool isExpired(Date now) const;
    // Finished first, then running, then paused.
    int displayRank() const;

    double remaining(Date now) const;
    double overtime(Date now) const;
    double progress(Date now) const;
    // Whole seconds left, rounded up once the tolerance is taken off; saturating beyond 2^63.
    qint64 remainingSeconds(Date now) const;
    // Whole seconds since a finished timer's end, rounded down after adding the tolerance.
    qint64 overtimeSeconds(Date now) const;
    // The seconds left, or "+" and the seconds since the end of a finished timer.
    QString displayText(Date now) const;
    bool isDue(Date now) const;

    bool finishIfDue(Date now, const std::optional<QString> &ringer);
    bool pause(Date now);
    bool resume(Date now);
    // Adds up to `seconds`, keeping the time left at most `maximum`; a finished timer runs
    // again for the smaller of the two. Refused when the new length would not be a finite
    // number above 0.
    bool addTime(double seconds, double maximum, Date now);
    // Takes off exactly `seconds` when the time left stays at least `minimum` (and a paused
    // timer keeps 0 or more) and the length stays above 0; never in part.
    bool removeTime(double seconds, double minimum, Date now);
    bool restart(Date now);

    // "m:ss" below one hour, "h:mm:ss" from it; a negative count reads 0:00.
    static QString clockText(qint64 seconds);

    // Nothing when the element is no object or has no UUID text under "id"; every other field
    // falls back on its own. The reader of the document then drops a timer that is not valid.
    static std::optional<SharedTimer> fromJson(const QJsonValue &element);
    QJsonObject toJson() const;

    friend bool operator==(const SharedTimer &, const SharedTimer &) = default;
};

} // namespace kit
