#include "kit/foundation/JsonFields.h"

#include <cmath>

namespace kit::json {

Result<QString> readTreeString(const Node &node)
{
    if (node.type != Node::Type::string)
        return std::unexpected(wrongType("a string"));
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(node.text);
    if (decoder.hasError())
        return std::unexpected(badValue(QStringLiteral("not valid UTF-8")));
    return text;
}

Result<qint64> readTreeInteger(const Node &node)
{
    if (node.type == Node::Type::integer)
        return node.integer;
    // A number written with a fraction or exponent counts only when it is a whole number
    // that fits, as it does when read through Qt's own JSON values.
    if (node.type == Node::Type::number && std::trunc(node.number) == node.number
        && node.number >= -9223372036854775808.0 && node.number < 9223372036854775808.0)
        return static_cast<qint64>(node.number);
    return std::unexpected(wrongType("an integer"));
}

Result<QUuid> TreeCodec<QUuid>::read(const Node &node)
{
    if (node.type != Node::Type::string)
        return std::unexpected(wrongType("a UUID string"));
    if (const std::optional<QUuid> uuid = uuidFromText(QString::fromLatin1(node.text)))
        return *uuid;
    return std::unexpected(badValue(QStringLiteral("not a UUID")));
}

Result<QByteArray> TreeCodec<QByteArray>::read(const Node &node)
{
    if (node.type != Node::Type::string)
        return std::unexpected(wrongType("a Base64 string"));
    if (std::optional<QByteArray> bytes = base64Decode(node.text))
        return std::move(*bytes);
    return std::unexpected(badValue(QStringLiteral("not valid Base64")));
}

Result<Date> TreeCodec<Date>::read(const Node &node)
{
    if (node.type != Node::Type::number && node.type != Node::Type::integer)
        return std::unexpected(wrongType("a date (number of seconds)"));
    if (!std::isfinite(node.number))
        return std::unexpected(badValue(QStringLiteral("not a finite date")));
    return Date{node.number};
}

} // namespace kit::json
