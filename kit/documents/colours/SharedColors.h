#pragma once

#include "kit/json/Json.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace kit {

// The colours picked last in the maker's colour pickers: the value of the shared document
// "colors", most recent first, each "#" and six upper-case hexadecimal digits, no two equal,
// at most 12. The list changes only through the operations below, so that holds after every
// read and every change. The import of the sibling applications' colours is
// SharedColorsImport.
class SharedColors {
public:
    static constexpr QLatin1StringView name{"colors"};
    static constexpr qint64 currentVersion = 1;
    static constexpr qsizetype maxCount = 12;

    qint64 version = currentVersion;

    SharedColors() = default;
    explicit SharedColors(const QStringList &recent);

    const QStringList &recent() const { return m_recent; }

    // The colour a text stands for: spaces and tabs around it and one leading "#" dropped,
    // then exactly six hexadecimal digits, upper-cased. Fullwidth digits are accepted and
    // stay fullwidth, since the other programs compare the texts as written; `asciiHex`
    // gives such a colour to a parser of colours.
    static std::optional<QString> normalize(QStringView text);
    // The colours of the texts in order, the first of equal ones, at most 12.
    static QStringList normalizedList(const QList<QStringView> &texts);
    static QStringList normalizedList(const QStringList &texts);
    static QString asciiHex(QStringView colour);

    // Puts the text's colour first, the least recent falling off past 12; a text that is no
    // colour changes nothing.
    void add(QStringView text);
    void replace(const QStringList &texts);
    void clear();

    // Fails only when the value is not an object. "recent" may be an array or one text of
    // colours separated by commas; what is no colour is dropped. Unknown keys are not kept.
    static json::Result<SharedColors> fromJson(const QJsonObject &object);
    QJsonObject toJson() const;

    friend bool operator==(const SharedColors &, const SharedColors &) = default;

private:
    QStringList m_recent;
};

} // namespace kit
