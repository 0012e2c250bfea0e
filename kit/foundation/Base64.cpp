#include "kit/foundation/Base64.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <type_traits>

namespace kit {

namespace {

constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The two characters of every 12 bits: half as many lookups as one character at a time.
constexpr std::array<std::array<char, 2>, 4096> pairTable = [] {
    std::array<std::array<char, 2>, 4096> table{};
    for (std::size_t i = 0; i < table.size(); ++i)
        table[i] = {alphabet[i >> 6], alphabet[i & 0x3F]};
    return table;
}();

constexpr unsigned char invalid = 0xFF;

constexpr std::array<unsigned char, 256> makeDecodeTable()
{
    std::array<unsigned char, 256> table{};
    table.fill(invalid);
    for (unsigned char i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(alphabet[i])] = i;
    return table;
}

constexpr std::array<unsigned char, 256> decodeTable = makeDecodeTable();

// The value of a character at each of the four places of a group, already shifted into place;
// a character outside the alphabet sets the top bit.
constexpr std::uint32_t invalidPlace = 0x80000000u;
constexpr std::array<std::array<std::uint32_t, 256>, 4> placeTables = [] {
    std::array<std::array<std::uint32_t, 256>, 4> tables{};
    for (std::size_t place = 0; place < 4; ++place) {
        for (std::size_t c = 0; c < 256; ++c) {
            const unsigned char value = decodeTable[c];
            tables[place][c] = value == invalid ? invalidPlace : std::uint32_t(value) << (18 - 6 * place);
        }
    }
    return tables;
}();

// Decodes the whole groups of eight characters at the start of `chars` (`length` of them, no
// padding among them) into `out`; gives how many characters it used, or nothing at a character
// outside the alphabet.
std::optional<qsizetype> decodeOctets(const unsigned char *chars, qsizetype length, unsigned char *out)
{
    const auto group = [&](qsizetype i) {
        return placeTables[0][chars[i]] | placeTables[1][chars[i + 1]] | placeTables[2][chars[i + 2]]
             | placeTables[3][chars[i + 3]];
    };
    qsizetype i = 0;
    for (; i + 8 <= length; i += 8) {
        const std::uint32_t first = group(i);
        const std::uint32_t second = group(i + 4);
        if ((first | second) & invalidPlace)
            return std::nullopt;
        std::uint64_t word = (std::uint64_t(first) << 40) | (std::uint64_t(second) << 16);
        if constexpr (std::endian::native == std::endian::little)
            word = std::byteswap(word);
        std::memcpy(out, &word, 6);
        out += 6;
    }
    return i;
}

// The length `text` decodes to, by its length and the "=" that pad its end; nothing when its
// length is not a multiple of four. The characters themselves are not looked at.
template <typename Text>
std::optional<qsizetype> decodedSize(const Text &text)
{
    const qsizetype length = text.size();
    if (length % 4 != 0)
        return std::nullopt;
    if (length == 0)
        return 0;
    const auto padding = [&](qsizetype i) { return text[i] == u'=' ? 1 : 0; };
    const qsizetype pads = padding(length - 1) == 1 ? 1 + padding(length - 2) : 0;
    return length / 4 * 3 - pads;
}

// One pass: validates and decodes four characters at a time into the final buffer, so long
// RTF and HTML data is neither copied nor scanned twice. `bytes` is resized to the decoded length,
// keeping the memory it already has; on a failure its content is unspecified.
template <typename Text>
bool decodeStrictly(const Text &text, QByteArray &bytes)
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

    const std::optional<qsizetype> size = decodedSize(text);
    if (!size)
        return false;
    const qsizetype length = text.size();
    if (length == 0) {
        bytes.resize(0);
        return true;
    }
    const qsizetype padding = length / 4 * 3 - *size;

    bytes.resize(*size);
    auto *out = reinterpret_cast<unsigned char *>(bytes.data());
    const qsizetype whole = length - (padding > 0 ? 4 : 0);
    qsizetype i = 0;
    if constexpr (!std::is_same_v<Text, QStringView>) {
        const std::optional<qsizetype> used
            = decodeOctets(reinterpret_cast<const unsigned char *>(text.data()), whole, out);
        if (!used)
            return false;
        i = *used;
        out += i / 4 * 3;
    }
    for (; i < whole; i += 4) {
        const unsigned a = value(i), b = value(i + 1), c = value(i + 2), d = value(i + 3);
        if ((a | b | c | d) > 63)
            return false;
        const unsigned triple = (a << 18) | (b << 12) | (c << 6) | d;
        out[0] = static_cast<unsigned char>(triple >> 16);
        out[1] = static_cast<unsigned char>(triple >> 8);
        out[2] = static_cast<unsigned char>(triple);
        out += 3;
    }
    if (padding > 0) {
        const qsizetype last = length - 4;
        const unsigned a = value(last), b = value(last + 1);
        const unsigned c = padding == 1 ? value(last + 2) : 0;
        if ((a | b | c) > 63)
            return false;
        const unsigned triple = (a << 18) | (b << 12) | (c << 6);
        out[0] = static_cast<unsigned char>(triple >> 16);
        if (padding == 1)
            out[1] = static_cast<unsigned char>(triple >> 8);
    }
    return true;
}

} // namespace

char *base64Encode(QByteArrayView bytes, char *out)
{
    const auto *in = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype size = bytes.size();
    qsizetype i = 0;
    // Six bytes at a time, read as one word (the eight bytes read must all be there).
    for (; i + 8 <= size; i += 6) {
        std::uint64_t word = 0;
        std::memcpy(&word, in + i, sizeof word);
        if constexpr (std::endian::native == std::endian::little)
            word = std::byteswap(word);
        std::memcpy(out, pairTable[(word >> 52) & 0xFFF].data(), 2);
        std::memcpy(out + 2, pairTable[(word >> 40) & 0xFFF].data(), 2);
        std::memcpy(out + 4, pairTable[(word >> 28) & 0xFFF].data(), 2);
        std::memcpy(out + 6, pairTable[(word >> 16) & 0xFFF].data(), 2);
        out += 8;
    }
    for (; i + 3 <= size; i += 3) {
        const unsigned triple = (unsigned(in[i]) << 16) | (unsigned(in[i + 1]) << 8) | in[i + 2];
        std::memcpy(out, pairTable[triple >> 12].data(), 2);
        std::memcpy(out + 2, pairTable[triple & 0xFFF].data(), 2);
        out += 4;
    }
    if (const qsizetype rest = size - i; rest > 0) {
        const unsigned triple = (unsigned(in[i]) << 16) | (rest == 2 ? unsigned(in[i + 1]) << 8 : 0u);
        out[0] = alphabet[(triple >> 18) & 0x3F];
        out[1] = alphabet[(triple >> 12) & 0x3F];
        out[2] = rest == 2 ? alphabet[(triple >> 6) & 0x3F] : '=';
        out[3] = '=';
        out += 4;
    }
    return out;
}

std::optional<qsizetype> base64DecodedSize(QByteArrayView text)
{
    return decodedSize(text);
}

std::optional<QByteArray> base64Decode(QStringView text)
{
    QByteArray bytes;
    if (!decodeStrictly(text, bytes))
        return std::nullopt;
    return bytes;
}

std::optional<QByteArray> base64Decode(QByteArrayView text)
{
    QByteArray bytes;
    if (!decodeStrictly(text, bytes))
        return std::nullopt;
    return bytes;
}

bool base64DecodeInto(QByteArrayView text, QByteArray &out)
{
    return decodeStrictly(text, out);
}

} // namespace kit
