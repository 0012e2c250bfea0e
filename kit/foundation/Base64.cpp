#include "kit/foundation/Base64.h"

#include <type_traits>

namespace kit {

namespace {

constexpr bool isAlphabet(char16_t c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'+'
        || c == u'/';
}

template <typename Text>
std::optional<QByteArray> decodeStrictly(const Text &text)
{
    const qsizetype length = text.size();
    if (length % 4 != 0)
        return std::nullopt;
    const auto at = [&](qsizetype i) -> char16_t {
        if constexpr (std::is_same_v<Text, QStringView>)
            return text[i].unicode();
        else
            return static_cast<unsigned char>(text[i]);
    };
    qsizetype padding = 0;
    if (length > 0 && at(length - 1) == u'=')
        padding = (length > 1 && at(length - 2) == u'=') ? 2 : 1;
    for (qsizetype i = 0; i < length - padding; ++i) {
        if (!isAlphabet(at(i)))
            return std::nullopt;
    }
    QByteArray ascii;
    if constexpr (std::is_same_v<Text, QStringView>) {
        ascii.resize(length);
        for (qsizetype i = 0; i < length; ++i)
            ascii[i] = static_cast<char>(at(i));
    } else {
        // Already validated ASCII: decode in place without a copy.
        ascii = QByteArray::fromRawData(text.data(), length);
    }
    auto decoded = QByteArray::fromBase64Encoding(ascii, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return std::move(decoded.decoded);
}

} // namespace

std::optional<QByteArray> base64Decode(QStringView text)
{
    return decodeStrictly(text);
}

std::optional<QByteArray> base64Decode(QByteArrayView text)
{
    return decodeStrictly(text);
}

} // namespace kit
