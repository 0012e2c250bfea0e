/*
 * Checks the decoding of raw controller bytes by their four-character type name, and the
 * conversion between such names and 32-bit codes. Input that does not fit gives no value instead
 * of a wrong number.
 */
#include "kit/widgets/sensors/SMCDecoder.h"

#include <gtest/gtest.h>

#include <cmath>

namespace SMCDecoder = kit::SMCDecoder;
using namespace Qt::StringLiterals;

TEST(SMCDecoderTest, DecodesByType)
{
    // Integers have their high byte first, so 0102 is 258, but "flt " has its low byte first:
    // 0000803f is 1.0. In the fixed-point types the last hexadecimal digit is the number of
    // fraction bits: fpe2 turns 0064 into 100 / 4 = 25, and sp78 turns 1e80 into 7808 / 256 =
    // 30.5. Case and the trailing space belong to the name.
    const struct {
        const char *type;
        QByteArray bytes;
        std::optional<double> expected;
    } rows[] = {
        {"flt ", QByteArray::fromHex("0000803f"), 1.0},
        {"ui8 ", QByteArray::fromHex("ff"), 255},
        {"flag", QByteArray::fromHex("01"), 1},
        {"ui16", QByteArray::fromHex("0102"), 258},
        {"ui32", QByteArray::fromHex("01000000"), 16777216},
        {"si8 ", QByteArray::fromHex("80"), -128},
        {"si16", QByteArray::fromHex("fffe"), -2},
        {"fpe2", QByteArray::fromHex("0064"), 25.0},
        {"sp78", QByteArray::fromHex("1e80"), 30.5},
        {"sp78", QByteArray::fromHex("ff00"), -1.0},
        {"fp88", QByteArray::fromHex("ff80"), 255.5},
        {"FPE2", QByteArray::fromHex("0064"), std::nullopt},
        {"sp88", QByteArray::fromHex("0100"), std::nullopt},
        {"fpzz", QByteArray::fromHex("0100"), std::nullopt},
        {"fp8", QByteArray::fromHex("0100"), std::nullopt},
        // Wrong byte counts.
        {"ui8 ", QByteArray::fromHex("0102"), std::nullopt},
        {"flt ", QByteArray::fromHex("000080"), std::nullopt},
        {"si16", QByteArray::fromHex("01"), std::nullopt},
        {"sp78", QByteArray::fromHex("1e8000"), std::nullopt},
        {"ui32", QByteArray(), std::nullopt},
        // Not finite.
        {"flt ", QByteArray::fromHex("0000807f"), std::nullopt},
        {"flt ", QByteArray::fromHex("0000c07f"), std::nullopt},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(std::string(row.type) + " " + row.bytes.toHex().toStdString());
        EXPECT_EQ(SMCDecoder::decode(row.bytes, QString::fromLatin1(row.type)), row.expected);
    }
}

TEST(SMCDecoderTest, KeyCodesAndTypeNames)
{
    // The first character goes into the highest byte: T is 0x54, C 0x43, 0 0x30 and P 0x50.
    EXPECT_EQ(SMCDecoder::keyCode(u"TC0P"), 0x54433050u);
    EXPECT_EQ(SMCDecoder::keyCode(u"ui8 "), 0x75693820u);
    for (const QString &bad : QStringList{u"TC0"_s, u"TC0PX"_s, u"TC\x7fP"_s, u"T\u00e90"_s, QString()})
        EXPECT_EQ(SMCDecoder::keyCode(bad), std::nullopt) << bad.toStdString();
    EXPECT_EQ(SMCDecoder::typeName(0x73703738u), u"sp78"_s);
    // Bytes that cannot be printed, here 00 and 7f, become question marks, while the space 20 is
    // kept. The name therefore stays four characters long.
    EXPECT_EQ(SMCDecoder::typeName(0x66007f20u), u"f?? "_s);
}
