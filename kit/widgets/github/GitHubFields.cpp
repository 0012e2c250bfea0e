/*
 * Reads typed values out of one JSON object and remembers whether one of them had the wrong type.
 * The key mode given at construction decides where lookups go: to the object itself, or to a hash
 * whose keys were converted once by camelCase. The typed getters share one lookup that returns
 * none for absent and mistyped values alike; only the broken flag, which is never reset, tells the
 * two apart.
 */
#include "kit/widgets/github/GitHubFields.h"

#include <QStringList>
#include <QVariant>

#include <cmath>

namespace kit {

GitHubFields::GitHubFields(const QJsonObject &object, Keys keys) : m_keys(keys)
{
    if (keys == Keys::asGiven) {
        m_object = object;
        return;
    }
    for (auto it = object.begin(); it != object.end(); ++it) {
        // Two keys that read alike: the first in key order is kept.
        const QString name = camelCase(it.key());
        if (!m_converted.contains(name))
            m_converted.insert(name, it.value());
    }
}

// For example "_pull_request__URL_" gives "_pullRequestUrl_": the outer underscores stay, and the
// empty piece between the doubled ones is skipped.
QString GitHubFields::camelCase(QStringView key)
{
    qsizetype start = 0;
    while (start < key.size() && key[start] == u'_')
        ++start;
    // An empty key or one made of underscores alone has nothing to convert. Past this point at
    // least one other character remains, so the scan from the end stops above start.
    if (start == key.size())
        return key.toString();
    qsizetype end = key.size();
    while (end > start && key[end - 1] == u'_')
        --end;
    const QStringList pieces = key.sliced(start, end - start).toString().split(u'_');
    QString out = key.first(start).toString() + pieces.first().toLower();
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        const QString &piece = pieces[i];
        if (!piece.isEmpty())
            out += piece.first(1).toUpper() + piece.sliced(1).toLower();
    }
    return out + key.sliced(end);
}

std::optional<QJsonValue> GitHubFields::value(const QString &name, QJsonValue::Type type)
{
    QJsonValue found;
    if (m_keys == Keys::asGiven) {
        found = m_object.value(name);
    } else {
        const auto it = m_converted.constFind(name);
        // A missing key gives Undefined, as QJsonObject::value does in the other branch, so one
        // test below serves both modes.
        found = it == m_converted.cend() ? QJsonValue(QJsonValue::Undefined) : *it;
    }
    if (found.isUndefined() || found.isNull())
        return std::nullopt;
    if (found.type() != type) {
        m_broken = true;
        return std::nullopt;
    }
    return found;
}

std::optional<QString> GitHubFields::string(const QString &name)
{
    const std::optional<QJsonValue> found = value(name, QJsonValue::String);
    return found ? std::optional(found->toString()) : std::nullopt;
}

std::optional<bool> GitHubFields::boolean(const QString &name)
{
    const std::optional<QJsonValue> found = value(name, QJsonValue::Bool);
    return found ? std::optional(found->toBool()) : std::nullopt;
}

std::optional<qint64> GitHubFields::integer(const QString &name)
{
    const std::optional<QJsonValue> found = value(name, QJsonValue::Double);
    if (!found)
        return std::nullopt;
    // Whole numbers that fit 64 bits are kept as such by the parser; anything else came as a
    // floating-point number.
    const QVariant number = found->toVariant();
    if (number.typeId() == QMetaType::LongLong)
        return number.toLongLong();
    const double real = found->toDouble();
    constexpr double limit = 9223372036854775808.0; // 2^63
    // The upper bound is excluded because the largest qint64 is 2^63 - 1, while -2^63 fits
    // exactly; outside this range the cast would be undefined. So 1e3 gives 1000, while 2.5 breaks
    // the answer.
    if (std::isfinite(real) && std::trunc(real) == real && real >= -limit && real < limit)
        return static_cast<qint64>(real);
    m_broken = true;
    return std::nullopt;
}

std::optional<QJsonObject> GitHubFields::object(const QString &name)
{
    const std::optional<QJsonValue> found = value(name, QJsonValue::Object);
    return found ? std::optional(found->toObject()) : std::nullopt;
}

std::optional<QJsonArray> GitHubFields::array(const QString &name)
{
    const std::optional<QJsonValue> found = value(name, QJsonValue::Array);
    return found ? std::optional(found->toArray()) : std::nullopt;
}

} // namespace kit
