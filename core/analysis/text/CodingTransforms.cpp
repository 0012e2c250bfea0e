#include "core/analysis/text/CodingTransforms.h"
#include "core/analysis/text/HexDigit.h"

#include "kit/foundation/Base64.h"
#include "kit/foundation/TextSpaces.h"

#include <QByteArray>
#include <QStringDecoder>

namespace vavi {

namespace {

// Bytes read as UTF-8, refusing anything malformed instead of replacing it. A leading byte
// order mark is a character of the text, not a marker to drop.
std::optional<QString> strictUtf8(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

} // namespace

QString urlEncoded(QStringView text)
{
    // Qt keeps the unreserved characters; the rest of a query's allowed set joins them here.
    return QString::fromLatin1(text.toUtf8().toPercentEncoding("!$'()*,;:@"));
}

bool hasWellFormedEscapes(QStringView text)
{
    for (qsizetype i = text.indexOf(u'%'); i >= 0; i = text.indexOf(u'%', i + 3)) {
        if (i + 2 >= text.size() || !isHexDigit(text[i + 1]) || !isHexDigit(text[i + 2]))
            return false;
    }
    return true;
}

std::optional<QString> urlDecoded(QStringView text)
{
    if (!hasWellFormedEscapes(text))
        return std::nullopt;
    // A plus sign is not an escape here: it stays a plus sign.
    return strictUtf8(QByteArray::fromPercentEncoding(text.toUtf8()));
}

QString base64Encoded(QStringView text)
{
    return QString::fromLatin1(text.toUtf8().toBase64());
}

std::optional<QString> base64Decoded(QStringView text)
{
    QString normalised = kit::trimmedWhiteSpaceAndNewlines(text).toString();
    normalised.replace(u'-', u'+').replace(u'_', u'/');
    while (normalised.size() % 4 != 0)
        normalised.append(u'=');
    const std::optional<QByteArray> bytes = kit::base64Decode(QStringView(normalised));
    if (!bytes)
        return std::nullopt;
    return strictUtf8(*bytes);
}

} // namespace vavi
