#pragma once

#include "core/analysis/search/Calendar.h"
#include "core/analysis/search/DateRange.h"
#include "kit/foundation/EnumNames.h"

#include <QString>

#include <array>
#include <optional>
#include <utility>

namespace vavi {

// A phrase the user may type anywhere in a search ("yesterday", "last week") that narrows the
// copies to a span of time. Only ever read from what the user types, never stored.
enum class VaviTimeWord { today, yesterday, thisWeek, lastWeek, thisMonth };

// The phrase as the user types it (lower case, words one space apart) is the word's name in
// its name table, so `kit::enumName` gives it and `kit::enumFromName` takes exactly it.

// The span of the word around `now` in `calendar`; the spans that reach the present end one
// second after `now`.
DateRange range(VaviTimeWord word, kit::Date now, const Calendar &calendar);

struct TimeWordExtraction {
    // The search text without the phrase, trimmed; the text as given when it holds no phrase.
    QString text;
    std::optional<VaviTimeWord> word;
    std::optional<DateRange> range;

    friend bool operator==(const TimeWordExtraction &, const TimeWordExtraction &) = default;
};

// Takes the first time word out of a search text. A phrase counts only as a whole: it must
// stand at the start of the text or after a space, and at the end or before a space. Longer
// phrases are looked for first, so "yesterday" wins over "today" when both are typed.
TimeWordExtraction extractTimeWord(const QString &text, kit::Date now, const Calendar &calendar);

} // namespace vavi

template <>
struct kit::EnumNames<vavi::VaviTimeWord> {
    static constexpr std::array<std::string_view, 5> names{"today", "yesterday", "this week", "last week",
                                                           "this month"};
};

namespace vavi {

// The order in which a search text is read for time words: a word comes first when its phrase
// is longer, so a phrase that holds a shorter one is found whole. Strict, so a stable sort
// keeps phrases of equal length in declaration order.
constexpr bool triedBefore(VaviTimeWord a, VaviTimeWord b)
{
    return kit::EnumNames<VaviTimeWord>::names[static_cast<std::size_t>(a)].size() >
           kit::EnumNames<VaviTimeWord>::names[static_cast<std::size_t>(b)].size();
}

// The time words sorted by `triedBefore`: "this month", "yesterday", "this week", "last week",
// "today".
constexpr std::array<VaviTimeWord, kit::enumCount<VaviTimeWord>()> timeWordOrder()
{
    std::array<VaviTimeWord, kit::enumCount<VaviTimeWord>()> order = kit::allCases<VaviTimeWord>();
    // Insertion sort: stable, and usable at compile time.
    for (std::size_t i = 1; i < order.size(); ++i) {
        for (std::size_t j = i; j > 0 && triedBefore(order[j], order[j - 1]); --j)
            std::swap(order[j], order[j - 1]);
    }
    return order;
}

} // namespace vavi
