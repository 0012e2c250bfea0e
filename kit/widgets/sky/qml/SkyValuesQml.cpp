/*
 * Translates between QML values and the kit's sky and calendar calculators. A typical call turns
 * its QDateTime into a Date with momentOf(), builds an ICU zone or calendar from the names given,
 * asks one calculator, and copies the result into a map or list. The moment comes in from the
 * caller, so a view refreshes a value by calling again with a new time. The string keys are the
 * contract with the views: renaming one breaks them without a compile error. When no result can be
 * formed, methods answer with an empty map, list or string, or an undefined value, and raise no
 * error.
 */
#include "kit/widgets/sky/qml/SkyValuesQml.h"

#include "kit/foundation/IcuText.h"
#include "kit/widgets/sky/astronomy/DaylightText.h"
#include "kit/widgets/sky/FlipClockDigits.h"
#include "kit/widgets/sky/astronomy/LunarCalculator.h"
#include "kit/widgets/sky/astronomy/LunarPhase.h"
#include "kit/widgets/sky/OnThisDay.h"
#include "kit/widgets/sky/astronomy/SolarCalculator.h"
#include "kit/widgets/sky/astronomy/SubsolarPoint.h"
#include "kit/widgets/sky/birthdays/UpcomingBirthdays.h"
#include "kit/widgets/sky/WeekendCountdown.h"
#include "kit/widgets/sky/words/WordOfTheDay.h"
#include "kit/widgets/sky/WorldCities.h"
#include "kit/widgets/sky/YearDots.h"

#include <unicode/calendar.h>
#include <unicode/timezone.h>

#include <limits>
#include <memory>

using namespace Qt::StringLiterals;

namespace kit {

namespace {

// An invalid QDateTime becomes NaN instead of some arbitrary date, so calculators that turn away
// non-finite moments, such as those for the sun, answer with nothing.
Date momentOf(const QDateTime &at)
{
    return at.isValid() ? Date::fromDateTime(at) : Date{std::numeric_limits<double>::quiet_NaN()};
}

// An absent moment becomes an invalid QVariant, which QML sees as undefined; the key itself stays
// in the map.
QVariant timeOf(const std::optional<Date> &moment)
{
    return moment ? QVariant(moment->toDateTime()) : QVariant();
}

// The caller owns the zone. ICU answers an unrecognised name with a zone that behaves as GMT, not
// with null, which is why callers here dereference the result without a test. A misspelt zone
// therefore shows up as GMT times, not as an empty result.
std::unique_ptr<icu::TimeZone> zoneNamed(const QString &zone)
{
    return std::unique_ptr<icu::TimeZone>(icu::TimeZone::createTimeZone(toIcu(zone)));
}

// A Gregorian calendar (or the locale's own kind, when it names one) in the zone and locale.
std::unique_ptr<icu::Calendar> calendarFor(const QString &zone, const QString &locale)
{
    UErrorCode status = U_ZERO_ERROR;
    // createInstance adopts the zone and deletes it even when it fails, so release() must give up
    // ownership here; keeping it would free the zone twice.
    std::unique_ptr<icu::Calendar> calendar(
        icu::Calendar::createInstance(zoneNamed(zone).release(), icu::Locale(locale.toUtf8().constData()), status));
    // U_SUCCESS also accepts ICU's warnings, so a locale that falls back to default data still
    // yields a calendar. Callers must test for null, which marks a real failure.
    return U_SUCCESS(status) ? std::move(calendar) : nullptr;
}

// The one place that shapes a city for QML, so the full list, the search results and the single
// lookup carry the same keys.
QVariantMap cityMap(const WorldCity &city)
{
    return {{u"id"_s, city.id()},
            {u"name"_s, city.name},
            {u"country"_s, city.country},
            {u"latitude"_s, city.latitude},
            {u"longitude"_s, city.longitude},
            {u"zone"_s, city.zone},
            {u"isSouthern"_s, city.isSouthern()}};
}

QVariantList cityMaps(const QList<WorldCity> &cities)
{
    QVariantList maps;
    maps.reserve(cities.size());
    for (const WorldCity &city : cities)
        maps.append(cityMap(city));
    return maps;
}

} // namespace

QVariantMap SkyValuesQml::moonPhase(const QDateTime &at, const QString &zone, const QString &locale) const
{
    const Date moment = momentOf(at);
    const LunarPhase phase = LunarPhase::at(moment);
    // These values need no calendar. The temporary zone lives until the end of the full
    // expression, long enough for the hemisphere test that borrows it.
    QVariantMap map{{u"angle"_s, phase.angle},
                    {u"illumination"_s, phase.illumination()},
                    {u"illuminationPercent"_s, phase.illuminationPercent()},
                    {u"isWaxing"_s, phase.isWaxing()},
                    {u"phaseIndex"_s, phase.phaseIndex()},
                    {u"name"_s, phase.name()},
                    {u"symbolName"_s, phase.symbolName()},
                    {u"nextNewMoon"_s, timeOf(LunarPhase::next(LunarPhase::Event::newMoon, moment))},
                    {u"nextFullMoon"_s, timeOf(LunarPhase::next(LunarPhase::Event::fullMoon, moment))},
                    {u"isSouthernHemisphere"_s, LunarPhase::isSouthernHemisphere(*zoneNamed(zone))}};
    // Counting days needs local day boundaries, hence the calendar. Without one the two day counts
    // are missing from the map while the rest of the phase is still returned.
    if (const auto calendar = calendarFor(zone, locale)) {
        map.insert(u"daysUntilNewMoon"_s, LunarPhase::daysUntil(LunarPhase::Event::newMoon, moment, *calendar));
        map.insert(u"daysUntilFullMoon"_s, LunarPhase::daysUntil(LunarPhase::Event::fullMoon, moment, *calendar));
    }
    return map;
}

QVariantMap SkyValuesQml::moonDay(const QDateTime &at, const QString &zone, double latitude, double longitude) const
{
    const std::optional<LunarDay> day = LunarCalculator::day(momentOf(at), *zoneNamed(zone), latitude, longitude);
    // An empty map reaches JavaScript as an object, which counts as true, so a view has to test
    // for a key such as start and not for the map itself.
    if (!day)
        return {};
    return {{u"start"_s, day->start.toDateTime()},
            {u"end"_s, day->end.toDateTime()},
            {u"moonrise"_s, timeOf(day->moonrise)},
            {u"moonset"_s, timeOf(day->moonset)},
            {u"isUpAllDay"_s, day->isUpAllDay},
            {u"isDownAllDay"_s, day->isDownAllDay()}};
}

QVariantMap SkyValuesQml::sunDay(const QDateTime &at, const QString &zone, double latitude, double longitude) const
{
    // The solar call takes the coordinates before the zone and the lunar call in moonDay takes
    // them after it.
    const std::optional<SolarDay> day = SolarCalculator::day(momentOf(at), latitude, longitude, *zoneNamed(zone));
    if (!day)
        return {};
    // sunrise and sunset can each be undefined while the rest is filled in, as in polar day and
    // night. kind goes out as a name such as "polarDay", so views do not depend on the enum's
    // numbers. daylight is in seconds, and lengthText is worded from that same figure.
    return {{u"start"_s, day->start.toDateTime()},
            {u"end"_s, day->end.toDateTime()},
            {u"sunrise"_s, timeOf(day->sunrise)},
            {u"sunset"_s, timeOf(day->sunset)},
            {u"solarNoon"_s, day->solarNoon.toDateTime()},
            {u"kind"_s, enumName(day->kind)},
            {u"daylight"_s, day->daylight()},
            {u"lengthText"_s, DaylightText::length(day->daylight())}};
}

QString SkyValuesQml::daylightChange(double today, double yesterday) const
{
    return DaylightText::change(today, yesterday);
}

QVariantMap SkyValuesQml::sunPosition(const QDateTime &at, double latitude, double longitude) const
{
    const std::optional<SkyPosition> position = SolarCalculator::position(momentOf(at), latitude, longitude);
    if (!position)
        return {};
    // The same direction is given twice, once as the plain azimuth and once as a signed angle with
    // south as its origin.
    return {{u"altitude"_s, position->altitude},
            {u"azimuth"_s, position->azimuth},
            {u"azimuthFromSouth"_s, position->signedAzimuth(SkyPosition::Origin::south)}};
}

QVariantMap SkyValuesQml::subsolarPoint(const QDateTime &at) const
{
    const std::optional<SubsolarPoint> point = SubsolarPoint::at(momentOf(at));
    if (!point)
        return {};
    return {{u"latitude"_s, point->latitude},
            {u"longitude"_s, point->longitude},
            {u"equationOfTime"_s, point->equationOfTime}};
}

QVariantMap SkyValuesQml::flipClock(const QDateTime &at, const QString &zone, const QString &locale) const
{
    const auto calendar = calendarFor(zone, locale);
    if (!calendar)
        return {};
    // The locale is needed twice: once inside the calendar and once here on its own. The bytes
    // behind constData() belong to a temporary that lasts until the end of this statement, so the
    // pointer must not be stored in a variable first.
    const FlipClockDigits digits =
        FlipClockDigits::at(momentOf(at), *calendar, icu::Locale(locale.toUtf8().constData()));
    // period is undefined when the digits carry none, so a view can hide its label on that alone.
    return {{u"hours"_s, digits.hours},
            {u"minutes"_s, digits.minutes},
            {u"period"_s, digits.period ? QVariant(*digits.period) : QVariant()}};
}

QVariantList SkyValuesQml::minuteStarts(const QDateTime &after, int count, const QString &zone) const
{
    QVariantList list;
    // The result holds bare moments and no wording, so the method takes no locale and gives the
    // calendar a fixed one. If the calendar cannot be made, the list stays empty.
    if (const auto calendar = calendarFor(zone, QStringLiteral("en_US_POSIX"))) {
        for (const Date start : FlipClockDigits::minuteStarts(momentOf(after), count, *calendar))
            list.append(start.toDateTime());
    }
    return list;
}

QVariantMap SkyValuesQml::yearDots(const QDateTime &at, const QString &zone, const QString &locale) const
{
    const auto calendar = calendarFor(zone, locale);
    // A missing calendar and a moment without dots are folded into one empty optional, so both
    // leave by the same return.
    const std::optional<YearDots> dots = calendar ? YearDots::at(momentOf(at), *calendar) : std::nullopt;
    if (!dots)
        return {};
    QVariantList months;
    for (const YearDots::Month &month : dots->months) {
        // Each month becomes a map of its own, in the order the calculator gives, so a view can
        // use the list directly as a model.
        months.append(QVariantMap{{u"name"_s, month.name},
                                  {u"initial"_s, month.initial},
                                  {u"firstDay"_s, month.firstDay},
                                  {u"days"_s, month.days}});
    }
    return {{u"year"_s, dots->year},
            {u"days"_s, dots->days},
            {u"today"_s, dots->today},
            {u"months"_s, months},
            {u"monthName"_s, dots->monthName},
            {u"monthDays"_s, dots->monthDays},
            {u"monthToday"_s, dots->monthToday},
            {u"leadingBlanks"_s, dots->leadingBlanks},
            {u"weekdays"_s, QVariant(QStringList(dots->weekdays))},
            {u"percent"_s, dots->percent()},
            {u"dayOfYearText"_s, dots->dayOfYearText()},
            {u"daysLeftText"_s, dots->daysLeftText()}};
}

QVariantMap SkyValuesQml::weekend(const QDateTime &at, const QVariantList &days, const QString &zone,
                                  const QString &locale) const
{
    const auto calendar = calendarFor(zone, locale);
    if (!calendar)
        return {};
    // Entries that do not convert to a number become 0 and are passed on as they are.
    QList<int> numbers;
    for (const QVariant &day : days)
        numbers.append(day.toInt());
    // An empty list from the view selects the default countdown, which is different from a
    // countdown built on an empty set of days.
    const WeekendCountdown countdown = days.isEmpty() ? WeekendCountdown() : WeekendCountdown(numbers);
    const Date moment = momentOf(at);
    const std::optional<WeekendCountdown::Phase> phase = countdown.phase(moment, *calendar);
    if (!phase)
        return {};
    // The keys depend on the phase, so a view reads phase first: weekdays carries the dates,
    // progress and time left, weekend only its start and end, and always and never nothing more.
    QVariantMap map;
    if (const auto *working = std::get_if<WeekendCountdown::Weekdays>(&*phase)) {
        // Measured from the same moment and calendar as the phase, so the time left and the phase
        // describe one instant.
        const WeekendCountdown::Remaining left = WeekendCountdown::remaining(moment, working->next.start, *calendar);
        // weekdayProgress can come back empty; the view then gets 0 and not an undefined value.
        map = {{u"phase"_s, u"weekdays"_s},
               {u"since"_s, working->since.toDateTime()},
               {u"start"_s, working->next.start.toDateTime()},
               {u"end"_s, working->next.end.toDateTime()},
               {u"progress"_s, countdown.weekdayProgress(moment, *calendar).value_or(0)},
               {u"days"_s, left.days},
               {u"hours"_s, left.hours},
               {u"minutes"_s, left.minutes}};
    } else if (const auto *run = std::get_if<WeekendCountdown::Weekend>(&*phase)) {
        map = {{u"phase"_s, u"weekend"_s}, {u"start"_s, run->run.start.toDateTime()},
               {u"end"_s, run->run.end.toDateTime()}};
    } else {
        // The two phases without dates end up here; whatever is not Always is reported as never.
        map = {{u"phase"_s, std::holds_alternative<WeekendCountdown::Always>(*phase) ? u"always"_s : u"never"_s}};
    }
    return map;
}

QVariantList SkyValuesQml::upcomingBirthdays(const QVariantList &contacts, const QDateTime &from, int limit,
                                             const QString &zone, const QString &locale) const
{
    const auto calendar = calendarFor(zone, locale);
    if (!calendar)
        return {};
    QList<BirthdayContact> list;
    for (const QVariant &item : contacts) {
        const QVariantMap map = item.toMap();
        // JavaScript can leave the year out or set it to null, and both mean unknown. A text that
        // is no number converts to 0, which make() drops as being before 1800.
        const QVariant year = map.value(u"year"_s);
        // A missing month or day converts to 0, which upcoming() skips as out of range, so an
        // incomplete contact disappears from the list without spoiling the others.
        list.append(BirthdayContact::make(map.value(u"id"_s).toString(), map.value(u"name"_s).toString(),
                                          map.value(u"month"_s).toLongLong(), map.value(u"day"_s).toLongLong(),
                                          year.isValid() && !year.isNull() ? std::optional<qint64>(year.toLongLong())
                                                                           : std::nullopt));
    }
    QVariantList rows;
    // Sorting and the limit are already applied, so rows are copied in order; a limit of 0 or less
    // gives an empty list.
    for (const UpcomingBirthday &row : UpcomingBirthdays::upcoming(list, momentOf(from), *calendar, limit)) {
        const std::optional<QString> turning = row.turningText();
        rows.append(QVariantMap{{u"id"_s, row.contact.id},
                                {u"name"_s, row.contact.name},
                                {u"initials"_s, UpcomingBirthdays::initials(row.contact.name)},
                                {u"date"_s, row.date.toDateTime()},
                                {u"days"_s, row.days},
                                {u"whenText"_s, row.whenText()},
                                {u"turningText"_s, turning ? QVariant(*turning) : QVariant()}});
    }
    return rows;
}

// Shares its rule with the initials in the birthday rows, so a name looks the same in both.
QString SkyValuesQml::initials(const QString &name) const
{
    return UpcomingBirthdays::initials(name);
}

QVariant SkyValuesQml::onThisDay(const QVariantList &candidates, const QDateTime &now, const QString &zone,
                                 const QString &locale) const
{
    const auto calendar = calendarFor(zone, locale);
    if (!calendar)
        return {};
    QList<OnThisDay::Candidate> list;
    for (const QVariant &item : candidates) {
        const QVariantMap map = item.toMap();
        // A candidate with an invalid date stays in the list with a NaN moment; choosing among the
        // candidates is left to pick().
        list.append({map.value(u"id"_s).toString(), momentOf(map.value(u"date"_s).toDateTime()),
                     map.value(u"isFavorite"_s).toBool()});
    }
    const std::optional<OnThisDay::Candidate> chosen = OnThisDay::pick(list, momentOf(now), *calendar);
    if (!chosen)
        return {};
    // Uses the same now and calendar as the pick, so the year count matches the choice; the text
    // is then worded from that number.
    const int years = OnThisDay::yearsAgo(chosen->date, momentOf(now), *calendar);
    return QVariantMap{{u"id"_s, chosen->id},
                       {u"date"_s, chosen->date.toDateTime()},
                       {u"isFavorite"_s, chosen->isFavorite},
                       {u"yearsAgo"_s, years},
                       {u"yearsAgoText"_s, OnThisDay::yearsAgoText(years)}};
}

// The maps are built anew on each call, so a view that needs the list repeatedly does better to
// keep it.
QVariantList SkyValuesQml::worldCities() const
{
    return cityMaps(WorldCities::all());
}

QVariantList SkyValuesQml::searchWorldCities(const QString &query) const
{
    return cityMaps(WorldCities::search(query));
}

QVariant SkyValuesQml::worldCity(const QString &id) const
{
    const std::optional<WorldCity> city = WorldCities::city(id);
    // An unknown id gives undefined, not an empty map, so here a view can test the value itself.
    return city ? QVariant(cityMap(*city)) : QVariant();
}

QString SkyValuesQml::wordOfTheDay(const QDateTime &at, const QString &zone, const QString &locale) const
{
    const std::unique_ptr<icu::Calendar> calendar = calendarFor(zone, locale);
    // Without a calendar there is no local day to choose by, and the view gets an empty string.
    return calendar ? WordOfTheDay::word(momentOf(at), *calendar) : QString();
}

QStringList SkyValuesQml::wordsOfTheDay(const QDateTime &at, int count, const QString &zone,
                                        const QString &locale) const
{
    const std::unique_ptr<icu::Calendar> calendar = calendarFor(zone, locale);
    // The count goes to WordOfTheDay unchanged; a calendar that cannot be made gives an empty list
    // whatever the count.
    return calendar ? WordOfTheDay::words(momentOf(at), count, *calendar) : QStringList();
}

} // namespace kit
