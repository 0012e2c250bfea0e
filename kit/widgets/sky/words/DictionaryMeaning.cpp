/*
 * Converts a dictionary meaning to and from a JSON object, with the same four keys in both
 * directions.
 */
#include "kit/widgets/sky/words/DictionaryMeaning.h"

using namespace Qt::StringLiterals;

namespace kit {

json::Result<DictionaryMeaning> DictionaryMeaning::fromJson(const QJsonObject &object)
{
    json::ObjectReader in(object);
    DictionaryMeaning meaning;
    meaning.word = in.required<QString>(u"word");
    meaning.pronunciation = in.optional<QString>(u"pronunciation");
    meaning.partOfSpeech = in.optional<QString>(u"partOfSpeech");
    meaning.definition = in.required<QString>(u"definition");
    // The value is returned only through finish, so the Result covers the reading of all four
    // fields.
    return in.finish(std::move(meaning));
}

QJsonObject DictionaryMeaning::toJson() const
{
    json::ObjectWriter out;
    out.required("word"_L1, word)
        .optional("pronunciation"_L1, pronunciation)
        .optional("partOfSpeech"_L1, partOfSpeech)
        .required("definition"_L1, definition);
    return out.take();
}

} // namespace kit
