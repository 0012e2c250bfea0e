#include "kit/foundation/Base64.h"

namespace kit {

namespace {

constexpr bool isAlphabet(char16_t c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'+'
        || c == u'/';
}

} // namespace

std::optional<QByteArray> base64Decode(QStringView text)
{
    const qsizetype length = text.size();
    if (length % 4 != 0)
        return std::nullopt;
    qsizetype padding = 0;
    if (length > 0 && text[length - 1] == u'=')
        padding = (length > 1 && text[length - 2] == u'=') ? 2 : 1;
    QByteArray ascii;
    ascii.resize(length);
    char *out = ascii.data();
    for (qsizetype i = 0; i < length - padding; ++i) {
        const char16_t c = text[i].unicode();
        if (!isAlphabet(c))
            return std::nullopt;
        out[i] = static_cast<char>(c);
    }
    for (qsizetype i = length - padding; i < length; ++i)
        out[i] = '=';
    auto decoded = QByteArray::fromBase64Encoding(ascii, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return std::move(decoded.decoded);
}

} // namespace kit
