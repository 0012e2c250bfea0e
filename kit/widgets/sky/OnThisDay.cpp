/*
 * Picks one past item to show for a day and words its age. Candidates from earlier years are
 * narrowed to those with the smallest distance from today around the year, then to the favourites
 * among them if there are any, and the day number selects one of what is left. Every day and year
 * is read through a CalendarDays made from the caller's calendar, so that calendar decides which
 * day a moment falls on.
 */
#include "kit/widgets/sky/OnThisDay.h"

#include "kit/foundation/StandardOrder.h"
#include "kit/widgets/sky/CalendarDays.h"

#include <algorithm>
#include <cstdlib>

namespace kit::OnThisDay {

namespace {

constexpr std::array<int, 12> leapMonthLengths{31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

int indexIn(CalendarDays &days, Date moment)
{
    // ICU counts months from 0.
    const int month = std::clamp(days.field(moment, UCAL_MONTH).value_or(0) + 1, 1, 12);
    const int day = days.field(moment, UCAL_DATE).value_or(1);
    int index = day;
    for (int m = 0; m < month - 1; ++m)
        index += leapMonthLengths[static_cast<std::size_t>(m)];
    return index;
}

int distanceIn(CalendarDays &days, Date a, Date b)
{
    // The shorter way round may cross the year end: 31 December is 366 and 1 January is 1, so d is
    // 365 and the result is 366 - 365 = 1.
    const int d = std::abs(indexIn(days, a) - indexIn(days, b));
    return std::min(d, 366 - d);
}

} // namespace

int dayIndex(Date moment, const icu::Calendar &calendar)
{
    CalendarDays days(calendar);
    return indexIn(days, moment);
}

int dayDistance(Date a, Date b, const icu::Calendar &calendar)
{
    CalendarDays days(calendar);
    return distanceIn(days, a, b);
}

int yearsAgo(Date item, Date now, const icu::Calendar &calendar)
{
    CalendarDays days(calendar);
    const int years = days.field(now, UCAL_EXTENDED_YEAR).value_or(0) - days.field(item, UCAL_EXTENDED_YEAR).value_or(0);
    // An item from the same year as now, or from a later one, also gives 1.
    return std::max(years, 1);
}

QString yearsAgoText(int years)
{
    return years == 1 ? QStringLiteral("1 year ago") : QString::number(years) + u" years ago";
}

std::optional<Candidate> pick(const QList<Candidate> &candidates, Date now, const icu::Calendar &calendar)
{
    CalendarDays days(calendar);
    // The extended year runs on through eras, so "an earlier year" holds across them too.
    const std::optional<int> thisYear = days.field(now, UCAL_EXTENDED_YEAR);
    if (!thisYear)
        return std::nullopt;
    struct Scored {
        const Candidate *candidate;
        int distance;
    };
    QList<Scored> eligible;
    for (const Candidate &candidate : candidates) {
        const std::optional<int> year = days.field(candidate.date, UCAL_EXTENDED_YEAR);
        if (year && *year < *thisYear)
            eligible.append({&candidate, distanceIn(days, candidate.date, now)});
    }
    if (eligible.isEmpty())
        return std::nullopt;
    const int nearest = std::min_element(eligible.begin(), eligible.end(), [](const Scored &a, const Scored &b) {
                            return a.distance < b.distance;
                        })->distance;
    // At least one eligible item lies at the nearest distance, so the pool is never empty and the
    // modulo below never divides by zero.
    QList<const Candidate *> pool;
    const bool anyFavourite = std::any_of(eligible.begin(), eligible.end(), [&](const Scored &scored) {
        return scored.distance == nearest && scored.candidate->isFavorite;
    });
    for (const Scored &scored : eligible) {
        if (scored.distance == nearest && (!anyFavourite || scored.candidate->isFavorite))
            pool.append(scored.candidate);
    }
    // Sorting by date and then id makes the rotation independent of the order in which distinct
    // candidates were passed in.
    std::stable_sort(pool.begin(), pool.end(), [](const Candidate *a, const Candidate *b) {
        if (a->date != b->date)
            return a->date < b->date;
        return compareCanonically(a->id, b->id) < 0;
    });
    // The local date's Julian day number grows by one a day, which turns the rotation.
    const qint64 ordinal = days.field(now, UCAL_JULIAN_DAY).value_or(0);
    const qint64 size = pool.size();
    // The second modulo keeps the index in range for a negative day number: with three items, -1 %
    // 3 is -1, and (-1 + 3) % 3 is 2.
    return *pool[static_cast<qsizetype>(((ordinal % size) + size) % size)];
}

} // namespace kit::OnThisDay
