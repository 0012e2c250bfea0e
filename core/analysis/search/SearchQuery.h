#pragma once

#include "core/analysis/search/FoldedText.h"
#include "core/analysis/search/VaviSearchEntry.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

namespace vavi {

// A search text made ready to score many entries: folded and split into words once, each word
// measured once. Repeated words are scored once and counted as often as they were typed, and
// the words are tried longest first, because a long word is the likeliest to rule an entry out.
class SearchQuery {
public:
    explicit SearchQuery(QStringView text);

    bool isEmpty() const { return m_words.isEmpty(); }
    std::optional<qint64> score(const VaviSearchEntry &entry) const;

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
    static std::optional<int> match(const Word &word, QStringView field, const FieldIndex &characters);
    static std::optional<int> match(const Word &word, const FoldedText &field, const FieldIndex &characters);
    static Word word(QString folded);

private:
    QList<Word> m_words;
};

} // namespace vavi
