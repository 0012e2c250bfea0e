#pragma once

#include "kit/foundation/Date.h"

#include <QList>
#include <QString>

#include <array>
#include <optional>
#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class Calendar;
U_NAMESPACE_END

namespace kit {

// The one dated item an on-this-day widget shows today: from an earlier year, on the day of
// the year nearest today's, favourites first among the nearest, rotating once a day through
// what remains. There is no randomness: one day always gives one item.
namespace OnThisDay {

struct Candidate {
    QString id;
    Date date;
    bool isFavorite = false;

    friend bool operator==(const Candidate &, const Candidate &) = default;
};

// Radii in days on the circular 366-day year, for callers that widen a search step by step.
inline constexpr std::array<int, 6> windowDays{0, 3, 10, 31, 92, 183};

// The chosen candidate, or nothing when none is from an earlier year.
std::optional<Candidate> pick(const QList<Candidate> &candidates, Date now, const icu::Calendar &calendar);
// The day on a 366-day year where every month has its leap-year length: 29 February is 60,
// 1 March 61, 31 December 366, in every year.
int dayIndex(Date moment, const icu::Calendar &calendar);
// The distance of two days around that year, 0 to 183.
int dayDistance(Date a, Date b, const icu::Calendar &calendar);
// Years between the item's year and now's, at least 1.
int yearsAgo(Date item, Date now, const icu::Calendar &calendar);
// "1 year ago", "3 years ago".
QString yearsAgoText(int years);

} // namespace OnThisDay

} // namespace kit
