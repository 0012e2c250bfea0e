#include "core/analysis/search/VaviTimeWord.h"

#include "kit/foundation/Graphemes.h"
#include "kit/foundation/TextSpaces.h"

#include <algorithm>
#include <array>
#include <utility>

namespace vavi {

namespace {

constexpr double secondsPerDay = 86400;

QLatin1StringView phraseOf(VaviTimeWord word)
{
    const std::string_view name = kit::EnumNames<VaviTimeWord>::names[static_cast<std::size_t>(word)];
    return QLatin1StringView(name.data(), static_cast<qsizetype>(name.size()));
}

bool isAscii(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

// Where, in the text as typed, the span found at [start, start + length) of its lower-cased
// form lies. Lower-casing can change the number of UTF-16 units (a dotted capital I becomes
// two) but never the number of characters, so positions are carried over in characters.
std::pair<qsizetype, qsizetype> spanInOriginal(const QString &text, const QString &lower, qsizetype start,
                                               qsizetype length)
{
    if (text.size() == lower.size() && isAscii(text))
        return {start, start + length};
    const qsizetype characters = kit::graphemeCount(QStringView(lower).first(start));
    const qsizetype from = kit::graphemePrefix(text, characters).size();
    const qsizetype phraseCharacters = kit::graphemeCount(QStringView(lower).sliced(start, length));
    const qsizetype to = from + kit::graphemePrefix(QStringView(text).sliced(from), phraseCharacters).size();
    return {from, to};
}

} // namespace

DateRange range(VaviTimeWord word, kit::Date now, const Calendar &calendar)
{
    const kit::Date startOfToday = calendar.startOfDay(now).value_or(now);
    const kit::Date present = now.adding(1);
    const kit::Date startOfWeek = calendar.startOfWeek(now).value_or(startOfToday);
    switch (word) {
    case VaviTimeWord::today:
        return {startOfToday, present};
    case VaviTimeWord::yesterday:
        return {calendar.addingDays(startOfToday, -1).value_or(startOfToday.adding(-secondsPerDay)),
                startOfToday};
    case VaviTimeWord::thisWeek:
        return {startOfWeek, present};
    case VaviTimeWord::lastWeek:
        return {calendar.addingDays(startOfWeek, -7).value_or(startOfWeek.adding(-7 * secondsPerDay)),
                startOfWeek};
    case VaviTimeWord::thisMonth:
        return {calendar.startOfMonth(now).value_or(startOfToday), present};
    }
    return {startOfToday, present};
}

TimeWordExtraction extractTimeWord(const QString &text, kit::Date now, const Calendar &calendar)
{
    const QString lower = text.toLower();
    static constexpr auto order = timeWordOrder();
    for (const VaviTimeWord word : order) {
        const QLatin1StringView phrase = phraseOf(word);
        const qsizetype at = lower.indexOf(phrase);
        if (at < 0)
            continue;
        // Only the first occurrence is judged, and only a space (not a tab or a comma) may
        // stand beside it, so "todays" or "today," stay search text.
        const qsizetype end = at + phrase.size();
        const bool startsWord = at == 0 || lower.at(at - 1) == u' ';
        const bool endsWord = end == lower.size() || lower.at(end) == u' ';
        if (!startsWord || !endsWord)
            continue;
        const auto [from, to] = spanInOriginal(text, lower, at, phrase.size());
        const QString rest = QStringView(text).first(from) + QStringView(text).sliced(to);
        return {.text = kit::trimmedWhiteSpace(rest).toString(), .word = word, .range = range(word, now, calendar)};
    }
    return {.text = text, .word = std::nullopt, .range = std::nullopt};
}

} // namespace vavi
