/*
 * Turns raw bytes into Qt JSON documents within size and depth limits, and turns single JSON
 * values into typed fields. Bytes pass a length check, then a bracket count, and only then reach
 * Qt's parser. Each value reader checks the JSON type before converting, so a mismatch comes back
 * as an error instead of Qt's silent default. Errors made here start with an empty path, and
 * enclosing readers add their key or index through `within` as the error travels outwards.
 */
#include "kit/json/Json.h"

#include <QJsonDocument>
#include <QJsonParseError>

#include <cmath>

namespace kit::json {

// Builds the path from the inside out, on a copy. An index joins directly and a key takes a dot:
// "kind" within "[3]" gives "[3].kind", and that within "items" gives "items[3].kind".
Error Error::within(const QString &outer) const
{
    Error nested = *this;
    if (path.isEmpty())
        nested.path = outer;
    else if (path.startsWith(u'['))
        nested.path = outer + path;
    else
        nested.path = outer + u'.' + path;
    return nested;
}

QString Error::message() const
{
    if (path.isEmpty())
        return detail;
    return path + u": " + detail;
}

Error wrongType(const char *expected)
{
    return Error{Error::Code::wrongType, {}, u"expected " + QLatin1StringView(expected)};
}

Error badValue(const QString &detail)
{
    return Error{Error::Code::badValue, {}, detail};
}

namespace {

// Whether the brackets of a document nest deeper than `limit`, counted outside its strings. Qt's
// parser recurses once a level and has only its own large limit; counting first is one pass
// over the bytes.
bool nestsDeeperThan(QByteArrayView bytes, int limit)
{
    int depth = 0;
    bool inString = false;
    for (qsizetype at = 0; at < bytes.size(); ++at) {
        const char c = bytes[at];
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string and brackets after it still count as text.
            if (c == '\\')
                ++at;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With a limit of 2, "[[" passes and the third bracket of "[[[" stops the scan at
            // once.
            if (++depth > limit)
                return true;
        } else if (c == ']' || c == '}') {
            // Bracket kinds are not matched here; malformed text is left for the parser to report.
            --depth;
        }
    }
    return false;
}

} // namespace

Result<QJsonDocument> parseDocument(QByteArrayView bytes, Bounds bounds)
{
    // Checked first, so that an overlong document costs not even the scan; one of exactly
    // `maxBytes` is accepted.
    if (bytes.size() > bounds.maxBytes)
        return std::unexpected(Error{Error::Code::tooLarge, {}, QStringLiteral("the document is too long")});
    if (nestsDeeperThan(bytes, bounds.maxDepth))
        return std::unexpected(Error{Error::Code::tooLarge, {}, QStringLiteral("the document nests too deep")});
    QJsonParseError parseError{};
    // `fromRawData` wraps the caller's buffer without copying it, so the buffer must stay alive
    // and unchanged during the parse.
    QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromRawData(bytes.data(), bytes.size()), &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return std::unexpected(Error{Error::Code::notJson, {}, parseError.errorString()});
    return document;
}

QJsonDocument parseDocumentOrNull(QByteArrayView bytes, Bounds bounds)
{
    Result<QJsonDocument> document = parseDocument(bytes, bounds);
    // The error is dropped here, so callers cannot tell broken bytes from an oversized document.
    return document ? std::move(*document) : QJsonDocument();
}

Result<QJsonObject> parseObject(QByteArrayView bytes, Bounds bounds)
{
    Result<QJsonDocument> document = parseDocument(bytes, bounds);
    if (!document)
        return std::unexpected(document.error());
    if (!document->isObject())
        return std::unexpected(Error{Error::Code::wrongType, {}, QStringLiteral("expected an object")});
    return document->object();
}

QByteArray compact(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

Result<QString> Codec<QString>::read(const QJsonValue &value)
{
    if (!value.isString())
        return std::unexpected(wrongType("a string"));
    return value.toString();
}

Result<bool> Codec<bool>::read(const QJsonValue &value)
{
    if (!value.isBool())
        return std::unexpected(wrongType("true or false"));
    return value.toBool();
}

Result<double> Codec<double>::read(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::unexpected(wrongType("a number"));
    return value.toDouble();
}

Result<qint64> Codec<qint64>::read(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::unexpected(wrongType("an integer"));
    // Integers that fit are kept exactly by the parser; a number with a fraction, or one
    // too large for 64 bits, arrives as a double and is refused rather than rounded.
    const qint64 sentinel = std::numeric_limits<qint64>::min();
    const qint64 integer = value.toInteger(sentinel);
    // The smallest 64-bit value doubles as the "no integer" answer, so the double tells the two
    // apart: 1.5 yields the sentinel but differs from -2^63 and is refused, while a genuine
    // -9223372036854775808 passes.
    if (integer == sentinel) {
        const double number = value.toDouble();
        if (number != static_cast<double>(sentinel))
            return std::unexpected(wrongType("an integer"));
    }
    return integer;
}

Result<QJsonObject> Codec<QJsonObject>::read(const QJsonValue &value)
{
    if (!value.isObject())
        return std::unexpected(wrongType("an object"));
    return value.toObject();
}

Result<QJsonArray> Codec<QJsonArray>::read(const QJsonValue &value)
{
    if (!value.isArray())
        return std::unexpected(wrongType("an array"));
    return value.toArray();
}

Result<QUuid> Codec<QUuid>::read(const QJsonValue &value)
{
    if (!value.isString())
        return std::unexpected(wrongType("a UUID string"));
    // Text that does not parse is `badValue`, not `wrongType`: the JSON type was right.
    if (const std::optional<QUuid> uuid = uuidFromText(value.toString()))
        return *uuid;
    return std::unexpected(badValue(QStringLiteral("not a UUID")));
}

Result<QByteArray> Codec<QByteArray>::read(const QJsonValue &value)
{
    if (!value.isString())
        return std::unexpected(wrongType("a Base64 string"));
    if (std::optional<QByteArray> bytes = base64Decode(value.toString()))
        return std::move(*bytes);
    return std::unexpected(badValue(QStringLiteral("not valid Base64")));
}

Result<CompactText> Codec<CompactText>::read(const QJsonValue &value)
{
    // Goes through the string codec, so both text types refuse the same values with the same
    // error.
    Result<QString> text = Codec<QString>::read(value);
    if (!text)
        return std::unexpected(text.error());
    return CompactText(*text);
}

Result<PackedBytes> Codec<PackedBytes>::read(const QJsonValue &value)
{
    // The Base64 is fully decoded before packing, so bad text fails here and not when the bytes
    // are first used.
    Result<QByteArray> bytes = Codec<QByteArray>::read(value);
    if (!bytes)
        return std::unexpected(bytes.error());
    return PackedBytes(*bytes);
}

Result<Date> Codec<Date>::read(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::unexpected(wrongType("a date (number of seconds)"));
    const double seconds = value.toDouble();
    // JSON text cannot spell NaN or infinity, but a `QJsonValue` built in code can hold them.
    if (!std::isfinite(seconds))
        return std::unexpected(badValue(QStringLiteral("not a finite date")));
    return Date{seconds};
}

} // namespace kit::json
