#include "core/analysis/search/SearchQuery.h"

#include "core/analysis/search/EarlierNotes.h"
#include "core/analysis/search/SearchScores.h"
#include "core/analysis/search/VaviSearch.h"
#include "kit/foundation/Graphemes.h"

#include <QChar>
#include <QHash>

#include <algorithm>
#include <array>
#include <cstring>
#include <type_traits>

namespace vavi {

namespace {

using namespace earliernotes;
using namespace searchscores;

// Whether the character before `at` is a letter or a number; a mark counts with the letter
// it belongs to.
bool letterOrNumberBefore(QStringView field, qsizetype at)
{
    char32_t c = field[at - 1].unicode();
    if (QChar::isLowSurrogate(c) && at >= 2 && field[at - 2].isHighSurrogate())
        c = QChar::surrogateToUcs4(field[at - 2], field[at - 1]);
    return QChar::isLetterOrNumber(c) || QChar::isMark(c);
}

bool letterOrNumberBefore(QLatin1StringView field, qsizetype at)
{
    return QChar::isLetterOrNumber(static_cast<unsigned char>(field.data()[at - 1]));
}

// The word in the form of the field it is looked for in. A word with a character beyond
// Latin-1 has no Latin-1 form, and no Latin-1 field holds it.
QStringView wordIn(const SearchQuery::Word &word, QStringView)
{
    return word.text;
}

QLatin1StringView wordIn(const SearchQuery::Word &word, QLatin1StringView)
{
    return QLatin1StringView(word.latin1);
}

qsizetype find(QStringView field, QStringView wanted, qsizetype from = 0)
{
    return field.indexOf(wanted, from);
}

// Looks for the first byte with memchr and compares the rest where it occurs. Qt's search of a
// byte array hashes every byte it passes, or first builds a table for a long text; over most
// texts the first byte of a word is rare enough that skipping to it is several times faster.
// Where it is not (an "h" in a text about history), the second byte is compared in place before
// a call is spent on the rest: most places the first byte occurs end there.
qsizetype find(QLatin1StringView field, QLatin1StringView wanted, qsizetype from = 0)
{
    const qsizetype length = wanted.size();
    const qsizetype lastStart = field.size() - length;
    if (length == 0)
        return from <= field.size() ? from : -1;
    const char *const text = field.data();
    const char *const word = wanted.data();
    for (qsizetype at = from; at <= lastStart; ++at) {
        const auto *found =
            static_cast<const char *>(std::memchr(text + at, word[0], static_cast<std::size_t>(lastStart - at + 1)));
        if (!found)
            return -1;
        at = found - text;
        if (length == 1 || (found[1] == word[1] && std::memcmp(found + 2, word + 2, static_cast<std::size_t>(length - 2)) == 0))
            return at;
    }
    return -1;
}

// Moves over a measured field one character at a time.
class CharacterCursor {
public:
    CharacterCursor(const FieldIndex &characters, qsizetype position)
        : m_joined(characters.joined), m_position(position)
    {
        m_next = std::lower_bound(m_joined.begin(), m_joined.end(), position,
                                  [](const FieldIndex::Joined &joined, qsizetype at) {
                                      return joined.start < at;
                                  })
            - m_joined.begin();
    }

    qsizetype position() const { return m_position; }
    qsizetype length() const
    {
        return m_next < m_joined.size() && m_joined[m_next].start == m_position ? m_joined[m_next].length : 1;
    }
    // Whether `position` falls inside a character rather than at its start.
    bool insideCharacter() const
    {
        if (m_next == 0)
            return false;
        const FieldIndex::Joined &previous = m_joined[m_next - 1];
        return previous.start < m_position && m_position < previous.start + previous.length;
    }
    void advance()
    {
        const qsizetype step = length();
        m_position += step;
        while (m_next < m_joined.size() && m_joined[m_next].start < m_position)
            ++m_next;
    }

private:
    const QList<FieldIndex::Joined> &m_joined;
    qsizetype m_position;
    qsizetype m_next = 0;
};

// Characters from the start of the field to `at`, or `farOffset` when there are at least as many.
qsizetype characterOffset(const FieldIndex &characters, qsizetype at)
{
    if (at >= characters.measuredUnits)
        return farOffset;
    qsizetype offset = at;
    for (const FieldIndex::Joined &joined : characters.joined) {
        if (joined.start >= at)
            break;
        offset -= std::min<qsizetype>(joined.length, at - joined.start) - 1;
    }
    return std::min(offset, farOffset);
}

template <typename Text>
Text characterOf(const SearchQuery::Word &word, qsizetype index)
{
    const qsizetype start = index == 0 ? 0 : word.ends[index - 1];
    return wordIn(word, Text()).sliced(start, word.ends[index] - start);
}

// The first character of the field's measured part equal to `wanted`, from `from` on.
template <typename Text>
std::optional<CharacterCursor> findCharacter(Text scanned, const FieldIndex &characters, Text wanted,
                                             qsizetype from)
{
    while (from < scanned.size()) {
        const qsizetype at = find(scanned, wanted, from);
        if (at < 0)
            return std::nullopt;
        CharacterCursor cursor(characters, at);
        if (!cursor.insideCharacter() && cursor.length() == wanted.size())
            return cursor;
        from = at + 1;
    }
    return std::nullopt;
}

// Whether the `length` units of `scanned` at `at` are the character `wanted`. Nearly every
// character is one unit, compared in place: a call to compare one byte cost more than the
// comparison, made for every character a subsequence passes.
template <typename Text>
bool sameCharacter(Text scanned, qsizetype at, qsizetype length, Text wanted)
{
    if (length != wanted.size())
        return false;
    if (length == 1)
        return scanned[at] == wanted[0];
    return scanned.sliced(at, length) == wanted;
}

// Where a word's characters were found in order in a field, and how many characters were
// skipped between them in all.
struct SubsequencePath {
    qsizetype last = 0;
    qsizetype gaps = 0;
};

int subsequenceScoreOf(qsizetype gaps)
{
    return static_cast<int>(std::max<qsizetype>(subsequenceFloor, subsequenceScore - subsequenceGapCost * gaps));
}

// The part of the field a subsequence is looked for in: its measured first characters.
template <typename Text>
Text scannedPart(Text field, const FieldIndex &characters)
{
    return field.first(std::min<qsizetype>(characters.measuredUnits, field.size()));
}

// Takes the word's characters from the one at `index` on, each at the first place after the one
// before, which `cursor` stands on, and within the gap limit of it.
template <typename Text>
std::optional<SubsequencePath> followSubsequence(const SearchQuery::Word &word, qsizetype index, Text scanned,
                                                 CharacterCursor cursor, qsizetype gaps)
{
    for (; index < word.ends.size(); ++index) {
        const Text wanted = characterOf<Text>(word, index);
        qsizetype gap = 0;
        for (cursor.advance();; cursor.advance()) {
            if (cursor.position() >= scanned.size())
                return std::nullopt;
            if (sameCharacter(scanned, cursor.position(), cursor.length(), wanted))
                break;
            if (++gap >= subsequenceGapLimit)
                return std::nullopt;
        }
        gaps += gap;
    }
    return SubsequencePath{.last = cursor.position(), .gaps = gaps};
}

// The word's characters in order within the field's first characters, with small gaps.
template <typename Text>
std::optional<SubsequencePath> subsequence(const SearchQuery::Word &word, Text field, const FieldIndex &characters)
{
    const Text scanned = scannedPart(field, characters);
    // Whatever comes before the first letter is free; only the first place it occurs is tried.
    const std::optional<CharacterCursor> cursor = findCharacter(scanned, characters, characterOf<Text>(word, 0), 0);
    if (!cursor)
        return std::nullopt;
    return followSubsequence(word, 1, scanned, *cursor, 0);
}

using FieldNote = SearchQuery::FieldNote;

// Notes where the word first occurs in the field, with the units that follow it there.
template <typename Text>
void noteOccurrence(FieldNote &note, Text field, qsizetype at, qsizetype wordUnits, int score, int inside)
{
    note.kind = FieldNote::Kind::at;
    note.at = static_cast<std::int32_t>(at);
    note.size = static_cast<std::int32_t>(field.size());
    note.score = static_cast<std::int16_t>(score);
    note.inside = static_cast<std::int16_t>(inside);
    const qsizetype after = at + wordUnits;
    const qsizetype known = std::min<qsizetype>(FieldNote::followingUnits, field.size() - after);
    note.known = static_cast<std::uint8_t>(known);
    for (qsizetype i = 0; i < known; ++i) {
        if constexpr (std::is_same_v<Text, QLatin1StringView>)
            note.following[static_cast<std::size_t>(i)] = static_cast<unsigned char>(field.data()[after + i]);
        else
            note.following[static_cast<std::size_t>(i)] = field[after + i].unicode();
    }
}

// The score of a subsequence found, or of none, noted with where it ended.
std::optional<int> noteSubsequence(const std::optional<SubsequencePath> &path, FieldNote *note)
{
    const std::optional<int> score = path ? std::optional<int>(subsequenceScoreOf(path->gaps)) : std::nullopt;
    if (note) {
        note->kind = path ? FieldNote::Kind::other : FieldNote::Kind::none;
        note->score = static_cast<std::int16_t>(score.value_or(0));
        if (path) {
            note->at = static_cast<std::int32_t>(path->last);
            note->size = static_cast<std::int32_t>(path->gaps);
        }
    }
    return score;
}

// What the word found in the title of an entry whose title begins its body, for scoring the
// body: the body holds the title's characters at the same places. So the word occurs whole in
// the body before the title's end only where it does in the title, and a subsequence the title
// holds is the body's too, its characters taken at the same first places. Most bodies are a
// title and a little more, and they need not be read again for what the title told.
struct Lead {
    qsizetype units = 0;
    const FieldNote *note = nullptr;

    bool holdsWhole() const { return note->kind == FieldNote::Kind::at; }
    bool holdsSubsequence() const { return note->kind == FieldNote::Kind::other; }
    // The subsequence the title holds, as the body's.
    std::optional<int> subsequence(FieldNote *into) const
    {
        if (into)
            *into = *note;
        return note->score;
    }
};

// See `SearchQuery::match` for `from`.
template <typename Text>
std::optional<int> matchIn(const SearchQuery::Word &word, Text field, const FieldIndex &measured, FieldNote *note,
                           qsizetype from, const Lead *lead = nullptr)
{
    const auto nowhere = [note]() -> std::optional<int> {
        if (note)
            note->kind = FieldNote::Kind::none;
        return std::nullopt;
    };
    const auto foundAt = [&](qsizetype at, int score, int inside) -> std::optional<int> {
        if (note)
            noteOccurrence(*note, field, at, word.text.size(), score, inside);
        return score;
    };
    if (word.text.isEmpty() || field.isEmpty())
        return nowhere();
    if constexpr (std::is_same_v<Text, QLatin1StringView>) {
        if (!word.fitsLatin1)
            return nowhere();
    }
    const Text wanted = wordIn(word, field);
    // A word longer than the field, or with a unit the field lacks, fits in it in no way. Asked
    // first, since it is answered without reading the field: over thousands of copies, reading
    // each field's text waited on memory for most of a search's time.
    if (wanted.size() > field.size() || !measured.mayHold(word.units))
        return nowhere();
    // Where the title lacks the word whole, it can only begin where it would reach past the
    // title's end.
    if (lead && !lead->holdsWhole())
        from = std::max(from, lead->units - wanted.size() + 1);
    if (from == 0 && field == wanted)
        return foundAt(0, equalScore, 0);
    if (from == 0 && field.startsWith(wanted))
        return foundAt(0, prefixScore, 0);
    const qsizetype at = measured.mayContain(word.text) ? find(field, wanted, from) : -1;
    if (at >= 0 && (at == 0 || !letterOrNumberBefore(field, at)))
        return foundAt(at, wordStartScore, wordStartScore);
    if (at < 0 && word.ends.size() < 2)
        return nowhere();
    // An entry put together by hand has not been measured; measure it now, once.
    const FieldIndex characters =
        measured.isMeasured() ? FieldIndex{} : FieldIndex::of(field, FieldIndex::Sketch::none);
    const FieldIndex &known = measured.isMeasured() ? measured : characters;
    if (at >= 0) {
        const qsizetype offset = characterOffset(known, at);
        const int score = offset < farOffset ? insideWordScore - static_cast<int>(offset / 10) : farInsideWordScore;
        return foundAt(at, score, score);
    }
    if (lead && lead->holdsSubsequence())
        return lead->subsequence(note);
    return noteSubsequence(subsequence(word, field, known), note);
}

std::optional<int> matchField(const SearchQuery::Word &word, QStringView field, const FieldIndex &measured,
                              FieldNote *note, qsizetype from, const Lead *lead)
{
    return matchIn(word, field, measured, note, from, lead);
}

std::optional<int> matchField(const SearchQuery::Word &word, const FoldedText &field, const FieldIndex &measured,
                              FieldNote *note, qsizetype from, const Lead *lead)
{
    return field.visit([&](auto text) { return matchIn(word, text, measured, note, from, lead); });
}

// What a word typed on at the end of one found only as a subsequence scores in the field. The
// longer word is not in the field either, and its first characters, those of the shorter one,
// are found where they were: the search tries only the first place of the first character and
// takes each next one at the first place after. So it goes on from the shorter word's last
// character, at `character`, the first the shorter word lacks.
template <typename Text>
std::optional<int> resumeIn(const SearchQuery::Word &word, qsizetype character, Text field, const FieldIndex &measured,
                            const FieldNote &earlier, FieldNote *note, const Lead *lead)
{
    if (lead && lead->holdsSubsequence())
        return lead->subsequence(note);
    if constexpr (std::is_same_v<Text, QLatin1StringView>) {
        if (!word.fitsLatin1)
            return noteSubsequence(std::nullopt, note);
    }
    const FieldIndex characters =
        measured.isMeasured() ? FieldIndex{} : FieldIndex::of(field, FieldIndex::Sketch::none);
    const FieldIndex &known = measured.isMeasured() ? measured : characters;
    const Text scanned = scannedPart(field, known);
    return noteSubsequence(followSubsequence(word, character, scanned, CharacterCursor(known, earlier.at), earlier.size),
                           note);
}

std::optional<int> resume(const SearchQuery::Word &word, qsizetype character, QStringView field,
                          const FieldIndex &measured, const FieldNote &earlier, FieldNote *note, const Lead *lead)
{
    return resumeIn(word, character, field, measured, earlier, note, lead);
}

std::optional<int> resume(const SearchQuery::Word &word, qsizetype character, const FoldedText &field,
                          const FieldIndex &measured, const FieldNote &earlier, FieldNote *note, const Lead *lead)
{
    return field.visit([&](auto text) { return resumeIn(word, character, text, measured, earlier, note, lead); });
}

// Scoring without notes, as the plain search does.
struct NoNotes {
    const SearchQuery::WordNotes *earlier(qsizetype) const { return nullptr; }
    QStringView typedOn(qsizetype) const { return {}; }
    SearchQuery::WordNotes *notes(qsizetype) const { return nullptr; }
    qsizetype characters(qsizetype) const { return 0; }
};

// Scoring from the notes of an earlier search into new ones.
struct WithNotes {
    const QList<SearchQuery::Word> &words;
    std::span<const std::optional<SearchQuery::Extension>> extensions;
    const SearchQuery::WordNotes *before;
    SearchQuery::WordNotes *after;

    const SearchQuery::WordNotes *earlier(qsizetype word) const
    {
        if (!before)
            return nullptr;
        const std::optional<SearchQuery::Extension> &extension = extensions[static_cast<std::size_t>(word)];
        return extension ? before + extension->word : nullptr;
    }
    QStringView typedOn(qsizetype word) const
    {
        const std::optional<SearchQuery::Extension> &extension = extensions[static_cast<std::size_t>(word)];
        return QStringView(words[word].text).sliced(extension->units);
    }
    SearchQuery::WordNotes *notes(qsizetype word) const { return after + word; }
    // How many of the word's characters the earlier word it begins with spans.
    qsizetype characters(qsizetype word) const { return extensions[static_cast<std::size_t>(word)]->characters; }
};

} // namespace

SearchQuery::Word SearchQuery::word(QString folded)
{
    Word word{.text = std::move(folded)};
    word.ends = kit::graphemeEnds(word.text, word.text.size());
    word.units = FieldIndex::unitsOf(word.text);
    word.fitsLatin1 = std::all_of(word.text.cbegin(), word.text.cend(), [](QChar c) { return c.unicode() <= 0xff; });
    if (word.fitsLatin1)
        word.latin1 = word.text.toLatin1();
    return word;
}

std::optional<int> SearchQuery::match(const Word &word, QStringView field, const FieldIndex &measured, FieldNote *note,
                                      qsizetype from)
{
    return matchIn(word, field, measured, note, from);
}

std::optional<int> SearchQuery::match(const Word &word, const FoldedText &field, const FieldIndex &measured,
                                      FieldNote *note, qsizetype from)
{
    return field.visit([&](auto text) { return matchIn(word, text, measured, note, from); });
}

SearchQuery::SearchQuery(QStringView text)
{
    const QString folded = VaviSearch::fold(text);
    QHash<QStringView, qsizetype> seen;
    for (const QStringView piece : QStringView(folded).split(u' ', Qt::SkipEmptyParts)) {
        const auto found = seen.constFind(piece);
        if (found != seen.cend()) {
            ++m_words[*found].count;
            continue;
        }
        seen.insert(piece, m_words.size());
        m_words.append(word(piece.toString()));
    }
    std::stable_sort(m_words.begin(), m_words.end(),
                     [](const Word &a, const Word &b) { return a.text.size() > b.text.size(); });
}

bool SearchQuery::narrows(const SearchQuery &earlier) const
{
    // The shorter word must end where a character of the longer one ends, with the same
    // characters before: "क" does not begin "कि" for a search that compares whole characters.
    const auto begins = [](const Word &before, const Word &now) {
        return now.text.startsWith(before.text) && now.ends.size() >= before.ends.size()
            && std::equal(before.ends.cbegin(), before.ends.cend(), now.ends.cbegin());
    };
    return std::all_of(earlier.m_words.cbegin(), earlier.m_words.cend(), [&](const Word &before) {
        return std::any_of(m_words.cbegin(), m_words.cend(), [&](const Word &now) { return begins(before, now); });
    });
}

std::vector<std::optional<SearchQuery::Extension>> SearchQuery::extending(const SearchQuery &earlier) const
{
    std::vector<std::optional<Extension>> extensions(static_cast<std::size_t>(m_words.size()));
    for (qsizetype i = 0; i < m_words.size(); ++i) {
        for (qsizetype j = 0; j < earlier.m_words.size(); ++j) {
            const QString &before = earlier.m_words[j].text;
            std::optional<Extension> &extension = extensions[static_cast<std::size_t>(i)];
            if (m_words[i].text.startsWith(before) && (!extension || before.size() > extension->units))
                extension = Extension{.word = j, .units = before.size()};
        }
        if (std::optional<Extension> &extension = extensions[static_cast<std::size_t>(i)]) {
            const QList<qsizetype> &ends = m_words[i].ends;
            const auto end = std::find(ends.cbegin(), ends.cend(), extension->units);
            extension->characters = end == ends.cend() ? 0 : (end - ends.cbegin()) + 1;
        }
    }
    return extensions;
}

bool SearchQuery::settlesTitles(std::span<const std::optional<Extension>> extensions, const WordNotes *earlier) const
{
    for (qsizetype i = 0; i < m_words.size(); ++i) {
        const std::optional<Extension> &extension = extensions[static_cast<std::size_t>(i)];
        if (!extension)
            return false;
        if (!settles(earlier[extension->word].title, QStringView(m_words[i].text).sliced(extension->units)))
            return false;
    }
    return true;
}

std::optional<qint64> SearchQuery::score(const VaviSearchEntry &entry) const
{
    return scoreNoting(entry, NoNotes{});
}

std::optional<qint64> SearchQuery::score(const VaviSearchEntry &entry,
                                         std::span<const std::optional<Extension>> extensions,
                                         const WordNotes *earlier, WordNotes *notes) const
{
    return scoreNoting(entry, WithNotes{.words = m_words, .extensions = extensions, .before = earlier, .after = notes});
}

template <typename Noting>
std::optional<qint64> SearchQuery::scoreNoting(const VaviSearchEntry &entry, Noting noting) const
{
    qint64 total = 0;
    for (qsizetype i = 0; i < m_words.size(); ++i) {
        const Word &word = m_words[i];
        const WordNotes *earlier = noting.earlier(i);
        WordNotes *notes = noting.notes(i);
        if (notes)
            *notes = WordNotes{};
        // What the word found in the title, kept for a body the title begins also when this
        // search keeps no notes.
        FieldNote titleSeen;
        FieldNote *const titleNote = notes ? &notes->title : entry.titleBeginsBody ? &titleSeen : nullptr;
        // A field the earlier notes settle is not read: binding the entry's fields reads nothing
        // of them, so the entry is touched only for the others.
        const auto scored = [&](FieldNote WordNotes::*note, FieldNote *noted, const auto &field, const FieldIndex &index,
                                const Lead *lead) {
            if (earlier) {
                const FieldNote &before = earlier->*note;
                const FromEarlier known = fromEarlier(before, noting.typedOn(i), word.text.size(), *noted);
                if (known.settled)
                    return known.score;
                // A word found only as a subsequence goes on from where it ended, when the units
                // typed on are whole characters of the longer word.
                if (before.kind == FieldNote::Kind::other) {
                    if (const qsizetype character = noting.characters(i); character > 0)
                        return resume(word, character, field, index, before, noted, lead);
                }
                if (before.kind == FieldNote::Kind::at)
                    return matchField(word, field, index, noted, firstPossible(before, noting.typedOn(i)), lead);
            }
            return matchField(word, field, index, noted, 0, lead);
        };
        const auto notedIn = [notes](FieldNote WordNotes::*note) { return notes ? &(notes->*note) : nullptr; };
        int best = 0;
        if (const std::optional<int> title = scored(&WordNotes::title, titleNote, entry.title, entry.titleIndex, nullptr))
            best = titleWeight * *title;
        // A field can add no more than its weight times the equal score, so the body (the
        // long one) is looked at only when it could still win.
        if (best < appWeight * equalScore) {
            if (const std::optional<int> app =
                    scored(&WordNotes::app, notedIn(&WordNotes::app), entry.app, entry.appIndex, nullptr))
                best = std::max(best, appWeight * *app);
        }
        if (best < bodyWeight * equalScore) {
            const Lead lead{.units = entry.title.size(), .note = titleNote};
            if (const std::optional<int> body = scored(&WordNotes::body, notedIn(&WordNotes::body), entry.body,
                                                       entry.bodyIndex, entry.titleBeginsBody ? &lead : nullptr))
                best = std::max(best, bodyWeight * *body);
        }
        if (best == 0)
            return std::nullopt;
        total += static_cast<qint64>(best) * word.count;
    }
    return total;
}

} // namespace vavi
