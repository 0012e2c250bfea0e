#pragma once

#include "kit/documents/focus/FocusTally.h"
#include "kit/documents/focus/FocusTotal.h"
#include "kit/documents/focus/FocusWeekDay.h"
#include "kit/json/Json.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>

namespace kit {

struct LocalCalendar;

// The value of the shared document "focus-days": the finished focus of the maker's
// applications, one tally per day and application, for the last seven days. An application
// folds in its complete totals of a day and the larger value wins, so folding the same totals
// twice changes nothing and no application ever lowers another's tally. Operations change the
// value only; they reach the file when run inside SharedDocument::update.
struct SharedFocusDays {
    using Tally = FocusTally;
    using Total = FocusTotal;

    static constexpr QLatin1StringView documentName{"focus-days"};
    static constexpr qint64 currentVersion = 1;
    // Today and the six days before it.
    static constexpr qint64 keptDays = 7;

    qint64 version = currentVersion;
    // After every change: no day before the kept window, sorted by day, then by application.
    QList<Tally> tallies;

    // Folds `total` into the tally of that day and application, keeping the larger of each
    // number (a negative one counts as 0), then prunes. A total of nothing adds no tally.
    void add(const Total &total, const QString &day, const QString &app, const QString &today);
    void merge(const QHash<QString, Total> &days, const QString &app, const QString &today);
    // Drops the days before the six days ahead of `today` and sorts; with a `today` that is no
    // day key nothing changes.
    void prune(const QString &today);
    // The sum over every application's tally of that day.
    Total total(const QString &day) const;
    // The seven days of the week holding `now`, beginning on the calendar's first weekday.
    QList<FocusWeekDay> week(Date now, const LocalCalendar &calendar) const;

    // Fails only when the value is not an object. A tally missing a key or holding a wrong type
    // is skipped; unknown keys are not kept.
    static json::Result<SharedFocusDays> fromJson(const QJsonObject &object);
    QJsonObject toJson() const;

    friend bool operator==(const SharedFocusDays &, const SharedFocusDays &) = default;
};

} // namespace kit
