#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace kit {

// The first sense of a word in a WordNet database folder (Debian's "wordnet-base" puts one in
// /usr/share/wordnet): the word's line is found by a binary search of the sorted index files
// of nouns, verbs, adjectives and adverbs, in that order, and its first synset read from the
// matching data file. Files are read on every lookup, so lookups belong off the UI thread; a
// missing, truncated or malformed file gives no sense and never blocks or throws.
class WordNetDictionary {
public:
    static constexpr QLatin1StringView systemFolder{"/usr/share/wordnet"};

    struct Sense {
        QString partOfSpeech; // "noun", "verb", "adjective" or "adverb"
        QString gloss;        // the synset's whole gloss, examples included
    };

    explicit WordNetDictionary(QString folder = QString(systemFolder));

    std::optional<Sense> firstSense(QStringView word) const;

private:
    QString m_folder;
};

} // namespace kit
