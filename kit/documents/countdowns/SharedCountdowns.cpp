/*
 * Holds the list of countdowns and changes it by id: a stored id is replaced where it stands and a
 * new one goes to the end. Importing widgets goes through the same upsert, after filtering out
 * those already known. For display, ordered works out the days left for each entry and returns
 * sorted copies, leaving the stored order alone. Reading skips bad entries instead of failing, so
 * one of them does not cost the user the rest.
 */
#include "kit/documents/countdowns/SharedCountdowns.h"

#include "kit/documents/countdowns/CountdownCalendar.h"
#include "kit/documents/common/DayStamp.h"
#include "kit/documents/common/LenientList.h"

#include <QJsonArray>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kit {

// Returns a copy; a change to it reaches the list only when handed back through upsert.
std::optional<SharedCountdown> SharedCountdowns::countdown(const QUuid &id) const
{
    const auto found = std::find_if(countdowns.begin(), countdowns.end(),
                                    [&id](const SharedCountdown &countdown) { return countdown.id == id; });
    if (found == countdowns.end())
        return std::nullopt;
    return *found;
}

void SharedCountdowns::upsert(const SharedCountdown &countdown)
{
    const auto found = std::find_if(countdowns.begin(), countdowns.end(),
                                    [&countdown](const SharedCountdown &stored) { return stored.id == countdown.id; });
    // The limit applies to appending only, so a full list still accepts changes to the countdowns
    // it holds.
    if (found != countdowns.end())
        *found = countdown;
    else if (countdowns.size() < maxCount)
        countdowns.append(countdown);
}

void SharedCountdowns::remove(const QUuid &id)
{
    countdowns.removeIf([&id](const SharedCountdown &countdown) { return countdown.id == id; });
}

QList<SharedCountdown> SharedCountdowns::ordered(Date now, const QTimeZone &zone) const
{
    // The day count is worked out once for each entry and the position leads back to the
    // countdown, so the sort moves small records and does no calendar work.
    struct Placed {
        qint64 days;
        qsizetype position;
    };
    QList<Placed> placed;
    for (qsizetype i = 0; i < countdowns.size(); ++i) {
        const SharedCountdown &countdown = countdowns[i];
        const std::optional<Date> day = DayStamp::date(countdown.day, zone);
        if (!day)
            continue;
        const Date target = countdown.repeatsYearly ? CountdownCalendar::nextOccurrence(*day, now, zone) : *day;
        placed.append({CountdownCalendar::days(now, target, zone), i});
    }
    // Counts of 5, -1, 0 and -10 come out as 0, 5, -1, -10: those ahead ascending, then those past
    // descending. The sort must be stable, since entries with equal counts compare as equal and
    // are to keep their stored order.
    std::stable_sort(placed.begin(), placed.end(), [](const Placed &a, const Placed &b) {
        const bool aheadA = a.days >= 0;
        const bool aheadB = b.days >= 0;
        if (aheadA != aheadB)
            return aheadA;
        return aheadA ? a.days < b.days : a.days > b.days;
    });
    QList<SharedCountdown> result;
    result.reserve(placed.size());
    for (const Placed &entry : std::as_const(placed))
        result.append(countdowns[entry.position]);
    return result;
}

void SharedCountdowns::importOstrelWidgets(const QList<OstrelWidgetRecord> &widgets, const QString &source)
{
    for (const OstrelWidgetRecord &widget : widgets) {
        if (widget.kind != "countdown"_L1)
            continue;
        const auto date = widget.options.constFind(u"date"_s);
        if (date == widget.options.cend() || !DayStamp::date(*date))
            continue;
        // Without this check upsert would overwrite an imported countdown, and the user's later
        // changes to it, with the widget's data. Both fields are compared because a countdown may
        // belong to the widget under an id of its own. A widget listed twice is caught too, as the
        // first one is already in the list.
        const bool known = std::any_of(countdowns.begin(), countdowns.end(), [&widget](const SharedCountdown &countdown) {
            return countdown.id == widget.id || countdown.ownerWidget == widget.id;
        });
        if (known)
            continue;
        std::optional<QString> from = widget.options.value(u"from"_s);
        // A start that is missing or no day key is dropped, and the countdown is imported without
        // one. The key is checked first because value() gives an empty text for a missing key.
        if (!widget.options.contains(u"from"_s) || !DayStamp::date(*from))
            from.reset();
        // The widget's id serves as both id and owner, which is how the next import recognises it.
        // With no creation date to take over, distantPast is stored, as fromJson does for one that
        // does not read.
        upsert(SharedCountdown{.id = widget.id,
                               .title = SharedCountdown::cleanTitle(widget.options.value(u"title"_s)),
                               .day = *date,
                               .repeatsYearly = widget.options.value(u"repeat"_s) == "yearly"_L1,
                               .from = from,
                               .ownerWidget = widget.id,
                               .created = distantPast});
    }
    // The sources are only recorded here and do not decide what is imported; that rests on the
    // widget ids.
    if (!imported.contains(source))
        imported.append(source);
}

// A version that reads is kept even when it differs from currentVersion, and toJson writes it
// back. The limit of 50 is not applied here; upsert enforces it when appending.
json::Result<SharedCountdowns> SharedCountdowns::fromJson(const QJsonObject &object)
{
    return SharedCountdowns{
        .version = json::Codec<qint64>::read(object.value("version"_L1)).value_or(currentVersion),
        .countdowns = LenientList::readUnique(object.value("countdowns"_L1), &SharedCountdown::fromJson,
                                              [](const SharedCountdown &countdown) { return countdown.id; }),
        .imported = LenientList::texts(object.value("imported"_L1)),
    };
}

QJsonObject SharedCountdowns::toJson() const
{
    QJsonArray list;
    for (const SharedCountdown &countdown : countdowns)
        list.append(countdown.toJson());
    return QJsonObject{{"version"_L1, version}, {"countdowns"_L1, list}, {"imported"_L1, QJsonArray::fromStringList(imported)}};
}

} // namespace kit
