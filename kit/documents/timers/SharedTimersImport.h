#pragma once

#include "kit/documents/common/SharedFolder.h"
#include "kit/documents/timers/SharedTimers.h"
#include "kit/files/UserDefaults.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

namespace kit {

// How the timers document reads the timers the sibling applications kept before it existed:
// the widget application's timer widgets, each with its run state as JSON text in the option
// "run", and Corvel's list of timers under "timer.timers". Their preferences are only read.
struct SharedTimersImport {
    static constexpr QLatin1StringView ostrelWidgetsKey{"widgets"};
    static constexpr QLatin1StringView corvelTimersKey{"timer.timers"};

    // The preferences `app` reads its own older timers from: its own defaults, or under a test
    // namespace the domain those name under "legacyOstrelDomain" or "legacyCorvelDomain" (none
    // without one, or for a name that is not one file name).
    static std::optional<UserDefaults> legacyDefaults(SharedTimers::App app, const UserDefaults &ownDefaults,
                                                      const SharedFolder &folder);
    // The older timers of `app` in `defaults`: its own key only, as data.
    static QList<SharedTimer> legacyTimers(SharedTimers::App app, const UserDefaults &defaults, Date now);
    // The timers of either source, merged; data that is no JSON array gives none. A Corvel
    // timer that is not valid, or that ended more than an hour ago, is left out.
    static QList<SharedTimer> convertLegacy(const std::optional<QByteArray> &widgets,
                                            const std::optional<QByteArray> &corvel, Date now);
    // The timer a widget's run {duration, extra, endsAt, pausedLeft, finished} gives: running
    // until a future end, finished at a past one, paused with what was left, or finished long
    // ago by the flag alone; none for a run that is no object or has no positive duration.
    static std::optional<SharedTimer> timerFromOstrelRun(const QString &run, const QUuid &widget, Date now);
};

} // namespace kit
