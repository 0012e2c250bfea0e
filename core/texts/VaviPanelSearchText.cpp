/*
 * Supplies the wording around the panel's search: prompts, empty states, no-match messages and
 * counted nouns. Two static tables hold the words, indexed by the numeric value of the kind or
 * filter, so their rows must stay in step with the enum declarations. When a narrower filter finds
 * nothing, `noMatchHint` asks `matchesInAll` for a sentence on what All would show, and that
 * sentence is assembled from one `countPhrase` per kind.
 */
#include "core/texts/VaviPanelText.h"

#include "core/analysis/text/TextCase.h"

#include <array>
#include <limits>

using namespace Qt::StringLiterals;

namespace vavi::VaviPanelText {

namespace {

// The article is stored with each noun because it varies: "a link" but "an image".
struct CountNouns {
    QString article;
    QString singular;
    QString plural;
};

const CountNouns &phraseNouns(VaviKind kind)
{
    // In kind declaration order; rich text reads as text.
    static const std::array<CountNouns, 7> nouns{{
        {u"a"_s, u"text copy"_s, u"text copies"_s},
        {u"a"_s, u"text copy"_s, u"text copies"_s},
        {u"a"_s, u"link"_s, u"links"_s},
        {u"an"_s, u"image"_s, u"images"_s},
        {u"a"_s, u"file"_s, u"files"_s},
        {u"a"_s, u"colour"_s, u"colours"_s},
        {u"a"_s, u"snippet of code"_s, u"snippets of code"_s},
    }};
    // The remainder keeps the index inside the table; an eighth kind without a row of its own
    // would wrap to index 0 and read as a text copy.
    return nouns[static_cast<std::size_t>(kind) % nouns.size()];
}

// The texts of one filter, in filter declaration order.
struct FilterTexts {
    EmptyState empty;
    QString prompt;
    // Ends with a space, because `noMatchTitle` puts the opening quotation mark straight after it.
    QString noMatchLeadIn;
    QString singular;
    QString plural;
};

const FilterTexts &filterTexts(VaviFilter filter)
{
    static const std::array<FilterTexts, 8> texts{{
        {{u"Your clipboard history starts here"_s,
          u"Copy anything, text, links, images, colours or code, and it shows up here. It stays on this Mac, encrypted."_s},
         u"Search your clipboard"_s, u"Nothing matches "_s, u"copy"_s, u"copies"_s},
        {{u"No pins yet"_s, u"Press ⌘P on a copy to pin it. Pins never expire, and they show in Pellmar Corvel too."_s},
         u"Search pins"_s, u"No pins match "_s, u"pinned"_s, u"pinned"_s},
        {{u"No text yet"_s, u"Copy some words and they show up here."_s}, u"Search text"_s, u"No text matches "_s,
         u"text copy"_s, u"text copies"_s},
        {{u"No links yet"_s, u"Copy a link and it shows up here, with its page title when the browser shares it."_s},
         u"Search links"_s, u"No links match "_s, u"link"_s, u"links"_s},
        {{u"No images yet"_s, u"Copy an image or a screenshot and it shows up here."_s}, u"Search images"_s,
         u"No images match "_s, u"image"_s, u"images"_s},
        {{u"No files yet"_s, u"Copy a file in Finder and it shows up here."_s}, u"Search files"_s,
         u"No files match "_s, u"file"_s, u"files"_s},
        {{u"No colours yet"_s, u"Copy a colour like #5E5CE6 or rgb(94, 92, 230) and it shows up here."_s},
         u"Search colours"_s, u"No colours match "_s, u"colour"_s, u"colours"_s},
        {{u"No code yet"_s, u"Copy some code and it shows up here, coloured, with its language."_s}, u"Search code"_s,
         u"No code matches "_s, u"snippet"_s, u"snippets"_s},
    }};
    return texts[static_cast<std::size_t>(filter) % texts.size()];
}

} // namespace

EmptyState emptyState(VaviFilter filter)
{
    return filterTexts(filter).empty;
}

QString searchPrompt(VaviFilter filter)
{
    return filterTexts(filter).prompt;
}

QString noMatchTitle(QStringView query, VaviFilter filter)
{
    // For the links filter and the query "invoice" this gives: No links match “invoice”.
    return filterTexts(filter).noMatchLeadIn + u'\u201C' + query + u'\u201D';
}

QString noMatchHint(VaviFilter filter, const QHash<VaviKind, qint64> &counts)
{
    // All is already the widest filter, so there is no other to suggest and `counts` goes unused.
    if (filter == VaviFilter::all)
        return u"Try fewer words, or a time word like “last week”."_s;
    QString hint = u"Try All instead of "_s + vavi::title(filter) + u", fewer words, or a time word like “last week”."_s;
    // The sentence is added only when at least one kind has a positive count.
    if (const std::optional<QString> sentence = matchesInAll(counts))
        hint += u' ' + *sentence;
    return hint;
}

QString noun(VaviFilter filter, qint64 count)
{
    const FilterTexts &texts = filterTexts(filter);
    // Zero takes the plural, as in "0 links".
    return count == 1 ? texts.singular : texts.plural;
}

QString countText(qint64 count, VaviFilter filter, const QLocale &locale)
{
    return locale.toString(count) + u' ' + noun(filter, count);
}

QString countPhrase(qint64 count, VaviKind kind)
{
    // Starts at "two", so a count of 2 reads index 0 and 9 reads index 7; one is worded with its
    // article instead.
    static const std::array<QString, 8> numberWords{u"two"_s, u"three"_s, u"four"_s, u"five"_s,
                                                    u"six"_s, u"seven"_s, u"eight"_s, u"nine"_s};
    const CountNouns &nouns = phraseNouns(kind);
    if (count == 1)
        return nouns.article + u' ' + nouns.singular;
    if (count >= 2 && count <= 9)
        return numberWords[static_cast<std::size_t>(count - 2)] + u' ' + nouns.plural;
    // Reached by zero, negative counts and ten upwards, in digits without the locale's grouping:
    // "1204 links".
    return QString::number(count) + u' ' + nouns.plural;
}

std::optional<QString> matchesInAll(const QHash<VaviKind, qint64> &counts)
{
    QStringList phrases;
    // Only whether the kept counts add up to exactly one matters, so no sum is formed that
    // could overflow.
    qint64 kept = 0;
    qint64 lastCount = 0;
    for (const VaviKind kind : kit::allCases<VaviKind>()) {
        // Rich text is added to the plain text count below; a phrase of its own would name text
        // copies twice.
        if (kind == VaviKind::richText)
            continue;
        qint64 count = counts.value(kind, 0);
        if (kind == VaviKind::text) {
            const qint64 rich = counts.value(VaviKind::richText, 0);
            count = std::max<qint64>(count, 0);
            // Plain 2 and rich 3 give 5, while a sum beyond the qint64 maximum stays at that
            // maximum. Testing `rich > 0` first matters, since subtracting a negative `rich` from
            // the maximum would itself overflow.
            count = rich > 0 && count > std::numeric_limits<qint64>::max() - rich ? std::numeric_limits<qint64>::max()
                                                                                   : count + std::max<qint64>(rich, 0);
        }
        // Kinds with nothing to show get no phrase, so the sentence never says "0 links".
        if (count <= 0)
            continue;
        phrases.append(countPhrase(count, kind));
        ++kept;
        lastCount = count;
    }
    if (phrases.isEmpty())
        return std::nullopt;

    // Three phrases join as "a link, two images and three files"; a lone phrase is taken as it is,
    // or it would gain a leading " and ".
    QString sentence = phrases.size() == 1
                           ? phrases.first()
                           : phrases.first(phrases.size() - 1).join(u", "_s) + u" and "_s + phrases.last();
    sentence = upperFirst(sentence);
    // The verb is singular only for one copy of one kind: "A link matches in All.", but "Two links
    // match in All." and "A link and an image match in All."
    const bool single = kept == 1 && lastCount == 1;
    return sentence + (single ? u" matches in All."_s : u" match in All."_s);
}

} // namespace vavi::VaviPanelText
