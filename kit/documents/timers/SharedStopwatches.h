#pragma once

#include "kit/documents/common/OstrelWidgetRecord.h"
#include "kit/documents/timers/SharedStopwatch.h"
#include "kit/json/Json.h"

#include <QJsonObject>
#include <QList>
#include <QStringList>

#include <functional>

namespace kit {

// The value of the shared document "stopwatches": stopwatches found by their ids, and the
// sources already imported. A reset stopwatch is not kept: a change that resets one takes it
// out, and the first start of an id adds it. Operations change the value only; they reach
// the file when run inside SharedDocument::update.
struct SharedStopwatches {
    static constexpr QLatin1StringView name{"stopwatches"};
    static constexpr qint64 currentVersion = 1;

    qint64 version = currentVersion;
    QList<SharedStopwatch> stopwatches;
    QStringList imported;

    // The stored stopwatch with that id, else a reset one with it (not added).
    SharedStopwatch stopwatch(const QUuid &id) const;
    // Runs `change` on `stopwatch(id)` and puts the result back where it stood; one left reset
    // is removed, and a new one is appended only when the change did not leave it reset.
    void modifyStopwatch(const QUuid &id, const std::function<void(SharedStopwatch &)> &change);
    // What a widget whose own stopwatch is `id` shows: its own unless that is reset, else the
    // running other started last (the first stored of a tie), else the last paused other.
    SharedStopwatch shownStopwatch(const QUuid &id) const;

    // Adds a stopwatch for every stopwatch widget not imported yet (its id is no stopwatch's
    // id or owner) whose option "run" reads and does not give a reset stopwatch, and records
    // `source` once. The marks are kept as the widget had them; the next read filters them.
    void importOstrelWidgets(const QList<OstrelWidgetRecord> &widgets, const QString &source);
    // The stopwatch a widget's "run" text gives: {startedAt, banked, laps}, each optional (null
    // counts as missing), any of them of the wrong type making the run unreadable.
    static std::optional<SharedStopwatch> fromOstrelRun(const QString &run, const QUuid &widget);

    // Fails only when the value is not an object. Stopwatches that do not read are skipped, and
    // so is a later one with an id already read; unknown keys are not kept.
    static json::Result<SharedStopwatches> fromJson(const QJsonObject &object);
    QJsonObject toJson() const;

    friend bool operator==(const SharedStopwatches &, const SharedStopwatches &) = default;
};

} // namespace kit
