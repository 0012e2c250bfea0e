/*
 * Keeps focus totals as one tally per day and application and turns them into day and week sums.
 * Totals come in through add, which merge calls for each day it is given; add folds the numbers in
 * and then calls prune, which drops old days and restores the order. week walks seven days from
 * the calendar's week start and asks total for each. Day keys are compared as plain strings, so
 * the cut-off and the today marks hold only while text order is also date order. fromJson does not
 * prune, so old stored days stay until the next add.
 */
#include "kit/documents/focus/SharedFocusDays.h"

#include "kit/documents/common/DayStamp.h"
#include "kit/documents/common/LenientList.h"
#include "kit/foundation/LocalCalendar.h"

#include <QJsonArray>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kit {

void SharedFocusDays::add(const Total &total, const QString &day, const QString &app, const QString &today)
{
    const qint64 minutes = std::max<qint64>(total.minutes, 0);
    const qint64 rounds = std::max<qint64>(total.rounds, 0);
    const auto found = std::find_if(tallies.begin(), tallies.end(),
                                    [&](const Tally &tally) { return tally.day == day && tally.app == app; });
    if (found != tallies.end()) {
        // Each number keeps its own maximum: a stored 50 minutes and 2 rounds met by 40 minutes
        // and 3 rounds becomes 50 and 3.
        found->minutes = std::max(found->minutes, minutes);
        found->rounds = std::max(found->rounds, rounds);
    } else if (minutes > 0 || rounds > 0) {
        tallies.append(Tally{.day = day, .app = app, .minutes = minutes, .rounds = rounds});
    }
    // Runs even when nothing was added, and after the append, so a tally for a day before the
    // window is dropped again at once.
    prune(today);
}

void SharedFocusDays::merge(const QHash<QString, Total> &days, const QString &app, const QString &today)
{
    for (auto entry = days.cbegin(); entry != days.cend(); ++entry)
        add(entry.value(), entry.key(), app, today);
}

void SharedFocusDays::prune(const QString &today)
{
    const QTimeZone zone = DayStamp::systemZone();
    const std::optional<Date> start = DayStamp::date(today, zone);
    if (!start)
        return;
    const std::optional<QDate> day = DayStamp::day(*start, zone);
    if (!day)
        return;
    // With `today` on the 10th and keptDays at 7, the first kept day is the 4th. Only the past is
    // cut: tallies dated after `today` stay.
    const QDate first = day->addDays(-(keptDays - 1));
    const std::optional<Date> firstStart = first.isValid() ? DayStamp::startOfDay(first, zone) : std::nullopt;
    if (!firstStart)
        return;
    const QString cutOff = DayStamp::string(*firstStart, zone);
    tallies.removeIf([&cutOff](const Tally &tally) { return tally.day < cutOff; });
    std::stable_sort(tallies.begin(), tallies.end(), [](const Tally &a, const Tally &b) {
        if (a.day != b.day)
            return a.day < b.day;
        return a.app < b.app;
    });
}

SharedFocusDays::Total SharedFocusDays::total(const QString &day) const
{
    Total sum;
    for (const Tally &tally : tallies) {
        if (tally.day == day)
            sum += Total{.minutes = tally.minutes, .rounds = tally.rounds};
    }
    return sum;
}

QList<FocusWeekDay> SharedFocusDays::week(Date now, const LocalCalendar &calendar) const
{
    // Without a week start the rows begin at today instead; without that either, there are none.
    std::optional<Date> start = calendar.startOfWeek(now);
    if (!start)
        start = calendar.startOfDay(now);
    if (!start)
        return {};
    const QString today = DayStamp::string(now, calendar.zone);
    QList<FocusWeekDay> rows;
    constexpr qint64 daysInWeek = 7;
    for (qint64 index = 0; index < daysInWeek; ++index) {
        const std::optional<Date> date = calendar.addingDays(*start, index);
        // A day the calendar cannot give is left out, so the result can hold fewer than seven
        // rows.
        if (!date)
            continue;
        const QString key = DayStamp::string(*date, calendar.zone);
        rows.append(FocusWeekDay{.date = *date, .key = key, .total = total(key), .isToday = key == today, .isAhead = today < key});
    }
    return rows;
}

json::Result<SharedFocusDays> SharedFocusDays::fromJson(const QJsonObject &object)
{
    return SharedFocusDays{
        .version = json::Codec<qint64>::read(object.value("version"_L1)).value_or(currentVersion),
        .tallies = LenientList::read(object.value("tallies"_L1),
                                     [](const QJsonValue &element) -> std::optional<Tally> {
                                         json::Result<Tally> tally = json::Codec<Tally>::read(element);
                                         return tally ? std::optional<Tally>(std::move(*tally)) : std::nullopt;
                                     }),
    };
}

QJsonObject SharedFocusDays::toJson() const
{
    QJsonArray array;
    for (const Tally &tally : tallies)
        array.append(tally.toJson());
    return QJsonObject{{"version"_L1, version}, {"tallies"_L1, array}};
}

} // namespace kit
