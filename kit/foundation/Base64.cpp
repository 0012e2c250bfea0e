#include "kit/foundation/Base64.h"

#include <array>
#include <type_traits>

namespace kit {

namespace {

constexpr unsigned char invalid = 0xFF;

constexpr std::array<unsigned char, 256> makeDecodeTable()
{
    std::array<unsigned char, 256> table{};
    table.fill(invalid);
    constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (unsigned char i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(alphabet[i])] = i;
    return table;
}

constexpr std::array<unsigned char, 256> decodeTable = makeDecodeTable();

// One pass: validates and decodes four characters at a time into the final buffer, so long
// RTF and HTML data is neither copied nor scanned twice.
template <typename Text>
std::optional<QByteArray> decodeStrictly(const Text &text)
{
    const auto at = [&](qsizetype i) -> unsigned {
        if constexpr (std::is_same_v<Text, QStringView>) {
            const char16_t c = text[i].unicode();
            return c < 0x100 ? c : 0x100;
        } else {
            return static_cast<unsigned char>(text[i]);
        }
    };
    const auto value = [&](qsizetype i) -> unsigned {
        const unsigned c = at(i);
        return c < 0x100 ? decodeTable[c] : invalid;
    };

    const qsizetype length = text.size();
    if (length % 4 != 0)
        return std::nullopt;
    if (length == 0)
        return QByteArray();
    qsizetype padding = 0;
    if (at(length - 1) == '=')
        padding = at(length - 2) == '=' ? 2 : 1;

    QByteArray bytes;
    bytes.resize(length / 4 * 3 - padding);
    auto *out = reinterpret_cast<unsigned char *>(bytes.data());
    const qsizetype whole = length - (padding > 0 ? 4 : 0);
    for (qsizetype i = 0; i < whole; i += 4) {
        const unsigned a = value(i), b = value(i + 1), c = value(i + 2), d = value(i + 3);
        if ((a | b | c | d) > 63)
            return std::nullopt;
        const unsigned triple = (a << 18) | (b << 12) | (c << 6) | d;
        out[0] = static_cast<unsigned char>(triple >> 16);
        out[1] = static_cast<unsigned char>(triple >> 8);
        out[2] = static_cast<unsigned char>(triple);
        out += 3;
    }
    if (padding > 0) {
        const qsizetype i = length - 4;
        const unsigned a = value(i), b = value(i + 1);
        const unsigned c = padding == 1 ? value(i + 2) : 0;
        if ((a | b | c) > 63)
            return std::nullopt;
        const unsigned triple = (a << 18) | (b << 12) | (c << 6);
        out[0] = static_cast<unsigned char>(triple >> 16);
        if (padding == 1)
            out[1] = static_cast<unsigned char>(triple >> 8);
    }
    return bytes;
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
