/*
 * Converts between the controller's raw bytes and ordinary values: key texts to codes, type codes
 * to texts, and value bytes to doubles. `decode` relies on `raw`, which matches the named integer
 * and float types first and hands every other type to `fixedPoint`. No state is kept, so calls may
 * come in any order.
 */
#include "kit/widgets/sensors/SMCDecoder.h"

#include <bit>
#include <cmath>
#include <cstring>

using namespace Qt::StringLiterals;

namespace kit::SMCDecoder {

namespace {

// Meant for at most four bytes, since a fifth would push the first out; callers check the size
// beforehand. The cast to unsigned matters where `char` is signed: a byte of 0x80 would otherwise
// set all the higher bits.
std::uint32_t bigEndian(const QByteArray &bytes)
{
    std::uint32_t value = 0;
    for (const char byte : bytes)
        value = (value << 8) | static_cast<std::uint8_t>(byte);
    return value;
}

std::optional<int> hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return std::nullopt;
}

std::optional<double> raw(const QByteArray &bytes, QStringView type)
{
    const auto needs = [&](qsizetype count) { return bytes.size() == count; };
    // Floats arrive least significant byte first, unlike the integers below, so the loop runs
    // backwards: 00 00 80 3F becomes 0x3F800000, which is 1.0.
    if (type == u"flt ") {
        if (!needs(4))
            return std::nullopt;
        std::uint32_t bits = 0;
        for (int i = 3; i >= 0; --i)
            bits = (bits << 8) | static_cast<std::uint8_t>(bytes[i]);
        return std::bit_cast<float>(bits);
    }
    if (type == u"ui8 " || type == u"flag")
        return needs(1) ? std::optional<double>(static_cast<std::uint8_t>(bytes[0])) : std::nullopt;
    if (type == u"ui16")
        return needs(2) ? std::optional<double>(bigEndian(bytes)) : std::nullopt;
    if (type == u"ui32")
        return needs(4) ? std::optional<double>(bigEndian(bytes)) : std::nullopt;
    if (type == u"si8 ")
        return needs(1) ? std::optional<double>(static_cast<std::int8_t>(bytes[0])) : std::nullopt;
    // Narrowing to 16 bits restores the sign: FF FE is 65534 unsigned and -2 here.
    if (type == u"si16")
        return needs(2) ? std::optional<double>(static_cast<std::int16_t>(bigEndian(bytes))) : std::nullopt;
    return fixedPoint(bytes, type);
}

} // namespace

std::optional<std::uint32_t> keyCode(QStringView key)
{
    // The length is counted in UTF-8 bytes, so an accented letter takes two and then fails the
    // range check. "TC0P" gives 0x54433050.
    const QByteArray bytes = key.toUtf8();
    if (bytes.size() != 4)
        return std::nullopt;
    for (const char byte : bytes) {
        const auto value = static_cast<std::uint8_t>(byte);
        if (value < 0x20 || value > 0x7E)
            return std::nullopt;
    }
    return bigEndian(bytes);
}

QString typeName(std::uint32_t code)
{
    QString name;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const auto byte = static_cast<std::uint8_t>(code >> shift);
        // A trailing space is kept, as in "ui8 ", because `raw` compares all four characters.
        name.append(byte >= 0x20 && byte <= 0x7E ? QChar(char16_t(byte)) : QChar(u'?'));
    }
    return name;
}

std::optional<double> decode(const QByteArray &bytes, QStringView type)
{
    const std::optional<double> value = raw(bytes, type);
    // Only the float type can produce an infinity or NaN; the other types are finite by
    // construction.
    if (!value || !std::isfinite(*value))
        return std::nullopt;
    return value;
}

std::optional<double> fixedPoint(const QByteArray &bytes, QStringView type)
{
    if (type.size() != 4 || bytes.size() != 2)
        return std::nullopt;
    const std::optional<int> integer = hexDigit(type[2]);
    const std::optional<int> fraction = hexDigit(type[3]);
    if (!integer || !fraction)
        return std::nullopt;
    const std::uint32_t r = bigEndian(bytes);
    const QStringView kind = type.first(2);
    // The last two characters are hex digits for the integer and fraction bits. "fpe2" has 14 + 2
    // = 16, so 1F 40 is 8000 / 4 = 2000. Signed types add up to 15 because one bit holds the sign:
    // for "sp78", 2A 80 is 10880 / 256 = 42.5.
    if (kind == u"fp" && *integer + *fraction == 16)
        return std::ldexp(static_cast<double>(r), -*fraction);
    if (kind == u"sp" && *integer + *fraction == 15)
        return std::ldexp(static_cast<double>(static_cast<std::int16_t>(r)), -*fraction);
    return std::nullopt;
}

} // namespace kit::SMCDecoder
