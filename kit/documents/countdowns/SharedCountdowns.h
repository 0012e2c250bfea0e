#pragma once

#include "kit/documents/common/OstrelWidgetRecord.h"
#include "kit/documents/countdowns/SharedCountdown.h"
#include "kit/json/Json.h"

#include <QJsonObject>
#include <QList>
#include <QStringList>

#include <optional>

namespace kit {

// The value of the shared document "countdowns": the user's countdowns in stored order and
// the sources already imported. Operations change the value only; they reach the file when
// run inside SharedDocument::update.
struct SharedCountdowns {
    static constexpr QLatin1StringView name{"countdowns"};
    static constexpr qint64 currentVersion = 1;
    static constexpr qsizetype maxCount = 50;

    qint64 version = currentVersion;
    QList<SharedCountdown> countdowns;
    QStringList imported;

    std::optional<SharedCountdown> countdown(const QUuid &id) const;
    // Replaces the countdown with the same id where it stands, else appends it while fewer
    // than 50 are stored; past that nothing changes.
    void upsert(const SharedCountdown &countdown);
    void remove(const QUuid &id);

    // Those still ahead (0 days or more) nearest first, then those past, the latest first;
    // equal counts in stored order. A countdown whose day is no day key is left out.
    QList<SharedCountdown> ordered(Date now, const QTimeZone &zone) const;

    // Adds a countdown for every countdown widget not imported yet (its id is neither a
    // countdown's id nor its owner), and records `source` once. Running it again over the
    // same widgets adds nothing.
    void importOstrelWidgets(const QList<OstrelWidgetRecord> &widgets, const QString &source);

    // Fails only when the value is not an object. Countdowns that do not read are skipped,
    // and so is a later one with an id already read; unknown keys are not kept.
    static json::Result<SharedCountdowns> fromJson(const QJsonObject &object);
    QJsonObject toJson() const;

    friend bool operator==(const SharedCountdowns &, const SharedCountdowns &) = default;
};

} // namespace kit
