#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace kit {

// The fields of one object of a GitHub answer, read the way the GitHub readers decode: every
// field is optional (a missing key or null is absent), a value of another JSON type breaks the
// whole answer, and keys nobody asks for are ignored. A reader asks for each field it needs and
// checks `isBroken` (of every object it read) before it trusts the record.
class GitHubFields {
public:
    enum class Keys {
        // Keys are matched as they are (the GraphQL answers).
        asGiven,
        // The REST answers' snake-case keys are matched in lower camel case (see `camelCase`).
        fromSnakeCase,
    };

    GitHubFields(const QJsonObject &object, Keys keys);

    std::optional<QString> string(const QString &name);
    std::optional<bool> boolean(const QString &name);
    // A whole number that fits 64 bits; a fraction or a larger number breaks the answer.
    std::optional<qint64> integer(const QString &name);
    std::optional<QJsonObject> object(const QString &name);
    std::optional<QJsonArray> array(const QString &name);

    bool isBroken() const { return m_broken; }

    // A snake-case key in lower camel case: leading and trailing underscores stay, the rest is
    // split at underscores, the first piece is lower-cased, every later piece is capitalised
    // (its first letter upper case, the others lower case) and the pieces are joined.
    static QString camelCase(QStringView key);

private:
    // The value when it has the type, none when it is missing or null; another type breaks.
    std::optional<QJsonValue> value(const QString &name, QJsonValue::Type type);

    QJsonObject m_object;
    QHash<QString, QJsonValue> m_converted;
    Keys m_keys;
    bool m_broken = false;
};

} // namespace kit
