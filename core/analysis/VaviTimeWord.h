#pragma once

#include "core/analysis/Calendar.h"
#include "core/analysis/DateRange.h"
#include "kit/foundation/EnumNames.h"

#include <QString>

#include <optional>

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
