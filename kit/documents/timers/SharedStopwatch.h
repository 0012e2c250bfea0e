#pragma once

#include "kit/foundation/Date.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>
#include <utility>
#include <vector>

namespace kit {

// One stopwatch of the shared document "stopwatches": the time of its finished runs, the
// start of the run in progress, and its lap marks. A mark is the stopwatch's total at the
// lap, so the marks 4, 9 and 15 are laps of 4, 5 and 6 seconds. Every clock operation is
// told the moment; none reads a clock.
struct SharedStopwatch {
    // One finished lap, numbered from 1.
    struct Lap {
        qsizetype number = 0;
        double length = 0;
        friend bool operator==(const Lap &, const Lap &) = default;
    };
    enum class Precision { seconds, hundredths };

    QUuid id;
    // Present exactly while the stopwatch runs.
    std::optional<Date> startedAt;
    double banked = 0;
    // A standard vector: Qt 6.4 compares an empty QList of numbers through memcmp with a null
    // pointer, which the sanitizers rightly refuse.
    std::vector<double> laps;
    // The sibling application's widget this stopwatch was imported from.
    std::optional<QUuid> ownerWidget;

    bool isRunning() const { return startedAt.has_value(); }
    // Not running, nothing banked and no marks: the document keeps no such stopwatch.
    bool isReset() const { return !startedAt && banked == 0 && laps.empty(); }

    double elapsed(Date at) const;
    // The time since the last mark; never below 0.
    double currentLap(Date at) const;

    // Pauses a running stopwatch, banking its run; starts or resumes one that is not.
    void toggle(Date at);
    // Marks the elapsed time as a lap; only while running.
    void lap(Date at);
    // Clears the time and the marks; only while paused.
    void reset();

    QList<Lap> numberedLaps() const;
    // The numbers of the fastest and the slowest lap; none with fewer than two different
    // lengths. Of equally long laps the lower number counts.
    std::optional<std::pair<qsizetype, qsizetype>> fastestAndSlowestLap() const;
    // The first moment of the current run at which the elapsed time reaches a whole multiple
    // of `step`, 0.005 s late so a display refreshed then shows the new value. None while
    // paused, and for a step that is not a finite number above 0.
    std::optional<Date> nextTick(double step) const;

    // "m:ss", with hundredths after the locale's decimal point when asked for, below one
    // hour; "h:mm:ss" from one hour on. Negative, infinite or unrepresentable times read 0:00.
    static QString timeText(double seconds, Precision precision, const QLocale &locale);
    // The widest texts below and from one hour, for sizing a view: "00:00[.00]", "0:00:00".
    static QStringList timeTemplates(Precision precision, const QLocale &locale);

    // Nothing without UUID text under "id". Other flaws take the field's default; the marks
    // keep only those that are not below the one kept before them (the first: not below 0).
    static std::optional<SharedStopwatch> fromJson(const QJsonValue &element);
    QJsonObject toJson() const;
    // The marks as the reader keeps them.
    static std::vector<double> filteredLaps(const std::vector<double> &marks);

    friend bool operator==(const SharedStopwatch &, const SharedStopwatch &) = default;
};

} // namespace kit
