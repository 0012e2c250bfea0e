#pragma once

#include "kit/json/Json.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace kit {

// What a word-of-the-day widget shows under the word: the word as it was looked up, how the
// dictionary says it, its part of speech and the definition of its first sense.
struct DictionaryMeaning {
    QString word;
    std::optional<QString> pronunciation;
    // One of the names `WordOfTheDay::partsOfSpeech` lists.
    std::optional<QString> partOfSpeech;
    QString definition;

    // "word" and "definition" are required, the other two may be missing; unknown keys are
    // ignored.
    static json::Result<DictionaryMeaning> fromJson(const QJsonObject &object);
    // The optional keys only when present.
    QJsonObject toJson() const;

    friend bool operator==(const DictionaryMeaning &, const DictionaryMeaning &) = default;
};

} // namespace kit
