#pragma once

#include "kit/documents/timers/SharedTimer.h"
#include "kit/foundation/EnumNames.h"
#include "kit/json/Json.h"
#include "kit/system/BundleInfo.h"

#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

namespace kit {

// The sibling applications whose older timers the document imports once; the case names are
// their identifiers, which is what `SharedTimers::imported` records.
enum class TimersApp { ostrel, corvel };

template <>
struct EnumNames<TimersApp> {
    static constexpr std::array<std::string_view, 2> names{"app.orlanthe.ostrel", "app.orlanthe.corvel"};
};

// The value of the shared document "timers": the timers of the maker's applications and of
// the sibling widget application's widgets, in stored order, and the applications whose older
// timers were imported. Reading drops every timer that is not valid. Operations change the
// value only; they reach the file when run inside SharedDocument::update.
struct SharedTimers {
    using App = TimersApp;
    // Older timers handed to the import in place of those it would read itself.
    using Source = std::function<QList<SharedTimer>()>;

    static constexpr QLatin1StringView name{"timers"};
    static constexpr qint64 currentVersion = 1;
    static constexpr double finishedLinger = SharedTimer::finishedLinger;
    // Starting another free timer is refused while this many are stored.
    static constexpr qsizetype freeTimerLimit = 4;
    // A finished free timer is swept this long after its end: one second past the linger, so
    // a sweep run at that moment finds it expired.
    static constexpr double sweepDelay = finishedLinger + 1;

    qint64 version = currentVersion;
    QList<SharedTimer> timers;
    QStringList imported;

    std::optional<SharedTimer> timer(const QUuid &id) const;
    // The last stored timer of that widget.
    std::optional<SharedTimer> widgetTimer(const QUuid &ownerWidget) const;
    // Runs `change` on the first timer with that id and gives its result; false without one.
    bool modifyTimer(const QUuid &id, const std::function<bool(SharedTimer &)> &change);
    void remove(const QUuid &id);
    // Marks finished every running timer (of `ids`, when given) whose end is at most the due
    // tolerance away; gives their ids in stored order.
    QList<QUuid> finishDue(Date now, const std::optional<QString> &ringer, const std::optional<QSet<QUuid>> &ids);
    // How this application names itself as ringer: its identifier, else its process name.
    static QString ringerIdentity(const BundleInfo &bundle);

    // Finished first, then running by end (none last), then paused by newest; ties by the ids'
    // text, ascending.
    static bool displayOrder(const SharedTimer &a, const SharedTimer &b);
    // Later creation first; ties by the ids' text, descending.
    static bool newestFirst(const SharedTimer &a, const SharedTimer &b);
    static QList<SharedTimer> sortedForDisplay(QList<SharedTimer> list);
    static void sortForDisplay(QList<SharedTimer> &list);

    // Every timer that is not expired, in stored order.
    QList<SharedTimer> visibleTimers(Date now) const;
    // The visible timer with the preferred id, else the first visible one in display order.
    std::optional<SharedTimer> timerToShow(const std::optional<QUuid> &preferring, Date now) const;
    QList<SharedTimer> topTimers(Date now, qsizetype limit) const;
    QList<SharedTimer> freeTimers() const;
    bool canStartFreeTimer() const;
    // Appends a running free timer with the id `newID`, its length the duration rounded to whole
    // seconds (halves up), at least 1 and at most `maximum`. It replaces the free timer
    // `replacing` when there is one; without, it is refused while 4 free timers are stored.
    // None, and nothing changed, for a duration or length that is not a finite number above 0.
    std::optional<SharedTimer> startFreeTimer(double duration, const std::optional<QString> &label,
                                              const std::optional<QUuid> &replacing, Date now, double maximum,
                                              const QUuid &newID);
    // Removes the free timers that are expired; true when one was.
    bool hourSweep(Date now);
    // When the list next changes by itself: a running timer's end (now, when passed), or a
    // finished free timer's sweep. None when nothing will.
    std::optional<Date> nextChange(Date after) const;

    using TimelineEntry = std::pair<Date, SharedTimers>;
    // The document now and at each change it makes by itself until `until`: a running timer
    // reaching its end (finished there, with no ringer) and a finished free timer swept. A
    // limit below 2 gives the first entry only.
    QList<TimelineEntry> timeline(Date from, Date until, qint64 limit) const;

    // The one-time import of `app`'s older timers: when `imported` does not hold the app yet,
    // merges what `older` gives and records the app, also when it gave nothing. `older` is
    // not asked when the app was imported already.
    void legacyImport(App app, const Source &older);
    // Adds the given timers whose ids are not stored yet, then keeps the newest timer of each
    // widget and stores the list oldest first.
    void merge(const QList<SharedTimer> &older);

    // Fails only when the value is not an object. Timers that do not read or are not valid
    // are skipped; unknown keys are not kept.
    static json::Result<SharedTimers> fromJson(const QJsonObject &object);
    QJsonObject toJson() const;

    friend bool operator==(const SharedTimers &, const SharedTimers &) = default;
};

} // namespace kit
