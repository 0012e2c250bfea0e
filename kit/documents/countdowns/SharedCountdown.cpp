/*
 * Builds a countdown, reads it from and writes it to JSON, and works out what is shown of it. The
 * day stays stored as text and is parsed again on each question. nextDate picks the date counted
 * to, and daysUntil and progress both start from it, so the two agree on the target. Where the
 * text does not parse, the answer is nothing.
 */
#include "kit/documents/countdowns/SharedCountdown.h"

#include "kit/documents/countdowns/CountdownCalendar.h"
#include "kit/documents/common/DayStamp.h"
#include "kit/documents/common/DocumentTitle.h"
#include "kit/foundation/UuidText.h"
#include "kit/json/Json.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kit {

SharedCountdown SharedCountdown::make(QStringView title, Date day, Date from, bool repeatsYearly,
                                      const QTimeZone &zone, Clock &clock)
{
    return SharedCountdown{.id = clock.newID(),
                           .title = cleanTitle(title),
                           .day = DayStamp::string(day, zone),
                           .repeatsYearly = repeatsYearly,
                           .from = DayStamp::string(from, zone),
                           .ownerWidget = std::nullopt,
                           .created = clock.now()};
}

// The blank check comes after documentTitle has done its work, so a title that it reduces to
// nothing also gets the default.
QString SharedCountdown::cleanTitle(QStringView title)
{
    QString cleaned = documentTitle(title, maxTitleLength);
    return cleaned.isEmpty() ? QString(defaultTitle) : cleaned;
}

std::optional<Date> SharedCountdown::nextDate(Date now, const QTimeZone &zone) const
{
    const std::optional<Date> date = DayStamp::date(day, zone);
    if (!date || !repeatsYearly)
        return date;
    return CountdownCalendar::nextOccurrence(*date, now, zone);
}

std::optional<qint64> SharedCountdown::daysUntil(Date now, const QTimeZone &zone) const
{
    const std::optional<Date> target = nextDate(now, zone);
    if (!target)
        return std::nullopt;
    return CountdownCalendar::days(now, *target, zone);
}

// A yearly countdown ignores `from` and measures from a year before its target. For 10 May, the
// share is 1 on 10 May 2025; on 11 May the target moves to 10 May 2026, the start to 10 May 2025,
// and the share drops to 1/365.
std::optional<double> SharedCountdown::progress(Date now, const QTimeZone &zone) const
{
    const std::optional<Date> target = nextDate(now, zone);
    if (!target)
        return std::nullopt;
    std::optional<Date> start;
    if (repeatsYearly) {
        // A year back by the calendar's year arithmetic: 29 February goes to 28 February.
        if (const std::optional<QDate> targetDay = DayStamp::day(*target, zone))
            start = DayStamp::startOfDay(targetDay->addYears(-1), zone);
    } else if (from) {
        start = DayStamp::date(*from, zone);
    }
    if (!start)
        return std::nullopt;
    const qint64 total = CountdownCalendar::days(*start, *target, zone);
    // Covers a start on or after the target, and keeps the division below from having a zero
    // divisor.
    if (total <= 0)
        return 1.0;
    // From 1 to 11 January the total is 10 days, so 4 January gives 3/10 = 0.3. The clamp holds
    // the share at 0 before the start and at 1 once the target has passed.
    const double share = static_cast<double>(CountdownCalendar::days(*start, now, zone)) / static_cast<double>(total);
    return std::clamp(share, 0.0, 1.0);
}

std::optional<SharedCountdown> SharedCountdown::fromJson(const QJsonValue &element)
{
    // A value that is not an object turns into an empty object here, so the lookups below are
    // harmless, and the isObject check then rejects it.
    const QJsonObject object = element.toObject();
    const std::optional<QUuid> id = uuidFromText(object.value("id"_L1).toString());
    const QJsonValue day = object.value("day"_L1);
    if (!element.isObject() || !id || !day.isString() || !DayStamp::date(day.toString()))
        return std::nullopt;
    SharedCountdown countdown{.id = *id, .day = day.toString()};
    // Taken as written, without cleanTitle, so that reading and writing back does not change
    // another program's title. An empty text therefore stays empty; only a title that is no text
    // gets the default.
    if (const QJsonValue title = object.value("title"_L1); title.isString())
        countdown.title = title.toString();
    countdown.repeatsYearly = object.value("repeatsYearly"_L1).toBool(false);
    if (const QJsonValue from = object.value("from"_L1); from.isString())
        countdown.from = from.toString();
    countdown.ownerWidget = uuidFromText(object.value("ownerWidget"_L1).toString());
    countdown.created = json::Codec<Date>::read(object.value("created"_L1)).value_or(distantPast);
    return countdown;
}

QJsonObject SharedCountdown::toJson() const
{
    QJsonObject object{
        {"id"_L1, uuidText(id)},
        {"title"_L1, title},
        {"day"_L1, day},
        {"repeatsYearly"_L1, repeatsYearly},
        {"created"_L1, created.toJson()},
    };
    // The two optional fields are left out when unset rather than written as null or as empty
    // text.
    if (from)
        object.insert("from"_L1, *from);
    if (ownerWidget)
        object.insert("ownerWidget"_L1, uuidText(*ownerWidget));
    return object;
}

} // namespace kit
