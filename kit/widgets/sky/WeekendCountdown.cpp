#include "kit/widgets/sky/WeekendCountdown.h"

#include "kit/widgets/sky/CalendarDays.h"

#include <bit>

namespace kit {

namespace {

// Each walk passes at most six days of one kind, as a run of equal days is shorter than a
// week; the bound only keeps a calendar with odd weekdays from walking forever.
constexpr int walkLimit = 8;

} // namespace

WeekendCountdown::WeekendCountdown(std::initializer_list<int> days) : WeekendCountdown(QList<int>(days)) {}

WeekendCountdown::WeekendCountdown(const QList<int> &days)
{
    for (const int day : days) {
        if (day >= 1 && day <= 7)
            m_days |= 1u << day;
    }
}

QList<int> WeekendCountdown::days() const
{
    QList<int> list;
    for (int day = 1; day <= 7; ++day) {
        if (contains(day))
            list.append(day);
    }
    return list;
}

std::optional<WeekendCountdown::Phase> WeekendCountdown::phase(Date at, const icu::Calendar &calendar) const
{
    const int count = std::popcount(m_days);
    if (count == 0)
        return Never{};
    if (count == 7)
        return Always{};
    CalendarDays walk(calendar);
    const std::optional<Date> today = walk.startOfDay(at);
    if (!today)
        return std::nullopt;
    const auto isWeekend = [&](Date dayStart) { return contains(walk.weekday(dayStart).value_or(0)); };
    // From `from`, steps one day at a time in `direction` while the next day has the kind
    // `weekend`; gives the last day reached.
    const auto lastOfRun = [&](Date from, int direction, bool weekend) {
        Date day = from;
        for (int i = 0; i < walkLimit; ++i) {
            const Date neighbour = walk.dayAfter(day, direction);
            if (isWeekend(neighbour) != weekend)
                break;
            day = neighbour;
        }
        return day;
    };

    if (isWeekend(*today)) {
        const Date start = lastOfRun(*today, -1, true);
        const Date end = walk.dayAfter(lastOfRun(*today, 1, true));
        return Weekend{{start, end}};
    }
    const Date nextStart = walk.dayAfter(lastOfRun(*today, 1, false));
    const Date nextEnd = walk.dayAfter(lastOfRun(nextStart, 1, true));
    const Date since = lastOfRun(*today, -1, false);
    return Weekdays{since, {nextStart, nextEnd}};
}

QList<Date> WeekendCountdown::boundaries(Date after, int count, const icu::Calendar &calendar) const
{
    QList<Date> list;
    Date moment = after;
    while (list.size() < count) {
        const std::optional<Phase> current = phase(moment, calendar);
        if (!current)
            break;
        Date boundary;
        if (const auto *working = std::get_if<Weekdays>(&*current))
            boundary = working->next.start;
        else if (const auto *weekend = std::get_if<Weekend>(&*current))
            boundary = weekend->run.end;
        else
            break;
        if (!(boundary > moment))
            break;
        list.append(boundary);
        moment = boundary;
    }
    return list;
}

std::optional<double> WeekendCountdown::weekdayProgress(Date at, const icu::Calendar &calendar) const
{
    const std::optional<Phase> current = phase(at, calendar);
    const auto *working = current ? std::get_if<Weekdays>(&*current) : nullptr;
    if (!working)
        return std::nullopt;
    const double total = working->next.start.secondsSince(working->since);
    if (!(total > 0))
        return 0.0;
    const double progress = at.secondsSince(working->since) / total;
    if (!(progress > 0))
        return 0.0;
    return progress > 1 ? 1.0 : progress;
}

WeekendCountdown::Remaining WeekendCountdown::remaining(Date from, Date to, const icu::Calendar &calendar)
{
    if (!(to > from) || !CalendarDays::millis(from) || !CalendarDays::millis(to))
        return {};
    CalendarDays walk(calendar);
    icu::Calendar &cal = walk.calendar();
    UErrorCode status = U_ZERO_ERROR;
    cal.setTime(*CalendarDays::millis(from), status);
    const UDate target = *CalendarDays::millis(to);
    // Each difference moves the calendar on by the whole units it counted, so the next one
    // counts what is left.
    Remaining left;
    left.days = cal.fieldDifference(target, UCAL_DATE, status);
    left.hours = cal.fieldDifference(target, UCAL_HOUR_OF_DAY, status);
    left.minutes = cal.fieldDifference(target, UCAL_MINUTE, status);
    return U_SUCCESS(status) ? left : Remaining{};
}

} // namespace kit
