#pragma once

#include "kit/foundation/Clock.h"
#include "kit/foundation/Date.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QTimeZone>
#include <QUuid>

#include <optional>

namespace kit {

// One countdown of the shared document "countdowns": a day, named by its day key, that may
// come back every year. Everything shown of it is worked out from the day, the current date
// and a time zone.
struct SharedCountdown {
    static constexpr qsizetype maxTitleLength = 80;
    static constexpr QLatin1StringView defaultTitle{"Countdown"};

    QUuid id;
    QString title = QString(defaultTitle);
    // A day key; stored as read, so another program's "2024-1-5" stays as written.
    QString day;
    bool repeatsYearly = false;
    // The day the count started, for the progress; kept as read, not checked.
    std::optional<QString> from;
    // The sibling application's widget this countdown was imported from.
    std::optional<QUuid> ownerWidget;
    Date created = distantPast;

    // A new countdown from the days as dates in `zone`; its id and creation date come from
    // the clock. A blank title becomes "Countdown", a long one its first 80 characters.
    static SharedCountdown make(QStringView title, Date day, Date from, bool repeatsYearly, const QTimeZone &zone,
                                Clock &clock);
    // The title a countdown made or imported keeps of `title`.
    static QString cleanTitle(QStringView title);

    // The date counted to: the day, or for a yearly countdown its next anniversary from the
    // day of `now`. Nothing when the day is no day key.
    std::optional<Date> nextDate(Date now, const QTimeZone &zone) const;
    // Days from now to `nextDate`, negative once a countdown that does not repeat has passed.
    std::optional<qint64> daysUntil(Date now, const QTimeZone &zone) const;
    // The share of the wait that has passed, 0 to 1: from `from` (a year before the next
    // anniversary for a yearly countdown) to the date counted to. Nothing without a start.
    std::optional<double> progress(Date now, const QTimeZone &zone) const;

    // Nothing when the element has no UUID text under "id" or no day key under "day"; every
    // other flaw takes the field's default.
    static std::optional<SharedCountdown> fromJson(const QJsonValue &element);
    QJsonObject toJson() const;

    friend bool operator==(const SharedCountdown &, const SharedCountdown &) = default;
};

} // namespace kit
