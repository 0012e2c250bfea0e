#pragma once

#include "core/analysis/search/FoldedText.h"
#include "core/analysis/search/VaviSearchEntry.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace vavi {

// A search text made ready to score many entries: folded and split into words once, each word
// measured once. Repeated words are scored once and counted as often as they were typed, and
// the words are tried longest first, because a long word is the likeliest to rule an entry out.
class SearchQuery {
public:
    explicit SearchQuery(QStringView text);

    bool isEmpty() const { return m_words.isEmpty(); }
    qsizetype wordCount() const { return m_words.size(); }
    std::optional<qint64> score(const VaviSearchEntry &entry) const;

    // What scoring one word in one field found, noted so that the next search, typed on at the
    // end of the word, can score the longer word in most fields without reading them: wherever
    // the longer word occurs, the shorter one does, so when the units that followed the first
    // occurrence of the shorter word are those typed on, the longer word first occurs there too.
    struct FieldNote {
        enum class Kind : std::uint8_t {
            unread, // not scored: another field had already scored higher
            none,   // the word is nowhere in the field, so no word it begins is either
            at,     // the word first occurs at `at`
            other,  // the word was found only as a subsequence, scoring `score`: its last
                    // character at `at`, after `size` characters skipped between them in all
        };
        // Enough for most words to be typed to their end after their first letter; a note is 32
        // bytes.
        static constexpr int followingUnits = 9;

        std::int32_t at = 0;
        std::int32_t size = 0;
        std::int16_t score = 0;
        // What an occurrence at `at` scores when it is not at the field's start.
        std::int16_t inside = 0;
        Kind kind = Kind::unread;
        // How many of `following` hold the units after the occurrence; fewer at the field's end.
        std::uint8_t known = 0;
        std::array<char16_t, followingUnits> following{};
    };
    static_assert(sizeof(FieldNote) == 32);
    struct WordNotes {
        FieldNote title;
        FieldNote app;
        FieldNote body;
    };
    // A word of this query that begins with a word of an earlier one: that word's place among
    // the earlier query's words, its length in units, and how many of this word's characters it
    // spans (0 when it ends inside one).
    struct Extension {
        qsizetype word = 0;
        qsizetype units = 0;
        qsizetype characters = 0;
    };
    // For each word of this query, the longest word of `earlier` it begins with, if any.
    std::vector<std::optional<Extension>> extending(const SearchQuery &earlier) const;
    // Whether `earlier` settles every word's title, the field scored first, for the words as
    // `extensions` extend them: when it does not, the entry is read.
    bool settlesTitles(std::span<const std::optional<Extension>> extensions, const WordNotes *earlier) const;
    // The score `score` gives, noting for each word what it found in each field into `notes`
    // (`wordCount` of them). `earlier`, when given, holds what the earlier query found for the
    // same entry, one note per word of it, and `extensions` comes from `extending` it: a field
    // the notes settle is not read.
    std::optional<qint64> score(const VaviSearchEntry &entry, std::span<const std::optional<Extension>> extensions,
                                const WordNotes *earlier, WordNotes *notes) const;

    // Whether every entry this query matches is matched by `earlier` too: each word of
    // `earlier` begins some word of this one, at a character boundary. A word matches wherever a longer word that
    // begins with it does (whole, inside the field or as a subsequence), so typing on at the end
    // of a search only ever narrows it.
    bool narrows(const SearchQuery &earlier) const;

    // One folded word against one folded field, whose characters may be measured already.
    struct Word {
        QString text;
        qsizetype count = 1;
        // Where each character of the word ends, in units.
        QList<qsizetype> ends;
        std::uint64_t units = 0;
        // The word in Latin-1, to look for it in the fields kept in Latin-1, when it fits.
        bool fitsLatin1 = false;
        QByteArray latin1;
    };
    // `from` is the first unit the word can begin at: later than 0 only when an earlier search
    // showed that it does not occur before.
    static std::optional<int> match(const Word &word, QStringView field, const FieldIndex &characters,
                                    FieldNote *note = nullptr, qsizetype from = 0);
    static std::optional<int> match(const Word &word, const FoldedText &field, const FieldIndex &characters,
                                    FieldNote *note = nullptr, qsizetype from = 0);
    static Word word(QString folded);

private:
    template <typename Noting>
    std::optional<qint64> scoreNoting(const VaviSearchEntry &entry, Noting noting) const;

    QList<Word> m_words;
};

} // namespace vavi
