#pragma once

#include "kit/foundation/Date.h"
#include "kit/widgets/sky/words/DictionaryMeaning.h"

#include <QLatin1StringView>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>
#include <span>
#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class Calendar;
U_NAMESPACE_END

namespace kit {

// A word for every calendar day from a built-in list of 401, with its meaning from the
// dictionary. Consecutive days step `stride` places through the list, so every word comes up
// once in 401 days. Days are the caller's calendar's, in its zone.
class WordOfTheDay {
public:
    WordOfTheDay() = delete;

    static constexpr int count = 401;

    // The list, in the order that decides which word a day gets.
    static std::span<const QLatin1StringView> words();
    // The step between consecutive days: the first number from 152 up with no divisor in
    // common with the list's length.
    static int stride();

    // The day's place in the list, 0 to 400; 0 when the calendar cannot count the days.
    static int index(Date date, const icu::Calendar &calendar);
    static QString word(Date date, const icu::Calendar &calendar);
    // Up to `count` neighbours in the list from the day's word on, wrapping after the last.
    static QStringList words(Date startingAt, int count, const icu::Calendar &calendar);

    // The first sense of `word` in the WordNet database in `folder`: its part of speech and its
    // gloss up to the examples, tidied as a parsed definition is. Reads files: not on the UI thread.
    static std::optional<DictionaryMeaning> meaning(QStringView word, const QString &folder);
    // Whether the dictionary in `folder` answers for any of a few common words.
    static bool isAvailable(const QString &folder);

    // A dictionary's plain-text entry for `word` ("head | pronunciation | part of speech 1
    // sense: example. • second sense. ORIGIN ...") turned into its first sense; none when the
    // entry is for another word or too little definition is left.
    static std::optional<DictionaryMeaning> parse(QStringView text, QStringView word);
    // The text without its leading bracketed groups ("(informal) [with object], text" is
    // "text"); an unclosed group stops the stripping.
    static QString stripLeadingGroups(QStringView text);

    // The names a part of speech may have, two-word names before the words they end with.
    static std::span<const QLatin1StringView> partsOfSpeech();
};

} // namespace kit
