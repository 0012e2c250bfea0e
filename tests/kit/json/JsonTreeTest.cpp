/*
 * Pins how strictly parseTree reads JSON text and how encoded records come back. The first tests
 * give it documents to accept or refuse, with numbers at both ends of the double range and nesting
 * around the depth limit. The later ones encode a Note and read the same bytes with both
 * decodeOnDemand and Qt's parser, then compare StreamWriter's base64 output with Qt's.
 */
#include "kit/json/JsonFields.h"
#include "kit/json/JsonOnDemand.h"
#include "kit/json/JsonTree.h"
#include "tests/kit/json/JsonTestNote.h"

#include <gtest/gtest.h>

#include <QJsonDocument>

using namespace Qt::StringLiterals;

namespace {

using jsontest::Note;

TEST(JsonTree, ParsesOnlyStrictJson)
{
    // The root may be an array, a string or a number as well as an object. In the raw literals the
    // backslashes reach the parser, so the escapes, including a surrogate pair, are decoded there.
    const char *good[] = {
        R"({})", R"( {"a" : [1, -0, 2.5e3, -1E-2, true, false, null, "x"]} )", R"({"a":{"b":{"c":[]}}})",
        R"({"\u00e9\ud83d\ude00":"\"\\\/\b\f\n\r\t"})", R"([1])", R"("s")", R"(0)",
    };
    for (const char *json : good)
        EXPECT_TRUE(kit::json::parseTree(QByteArrayView(json)).has_value()) << json;

    // The case with a tab is an ordinary literal, so the parser meets a real tab inside a string,
    // which JSON forbids unescaped.
    const char *bad[] = {
        "", "{", R"({"a":1,})", R"([1,])", R"({"a":01})", R"({"a":+1})", R"({"a":.5})", R"({"a":1.})",
        R"({"a":1e})", R"({a:1})", R"({'a':1})", R"({"a":"\x"})", R"({"a":"\u12"})", "{\"a\":\"\t\"}",
        R"({"a":tru})", R"({} {})", R"({"a":1}//)", R"([NaN])", R"({"a" 1})", R"("unterminated)",
        R"([1e400])", R"([-1e400])", R"({"date":1e999})", // beyond a double: never read as 0

    };
    for (const char *json : bad) {
        const auto result = kit::json::parseTree(QByteArrayView(json));
        ASSERT_FALSE(result.has_value()) << json;
        EXPECT_EQ(result.error().code, kit::json::Error::Code::notJson) << json;
    }

    // The depth limit lies between these two: 600 nested arrays are refused although they are
    // balanced, and 500 are accepted.
    EXPECT_FALSE(kit::json::parseTree(QByteArray(QByteArray(600, '[') + QByteArray(600, ']'))).has_value());
    EXPECT_TRUE(kit::json::parseTree(QByteArray(QByteArray(500, '[') + QByteArray(500, ']'))).has_value());
}

TEST(JsonTree, NumbersBeyondADoubleAreRefusedAndTinyOnesAreZero)
{
    // The exponent alone does not decide: 123456789e301 is about 1.23e309, above the largest
    // double of about 1.8e308. The last exponent does not even fit a 64-bit integer.
    for (const char *huge : {"1e400", "-1e309", "123456789e301", "[1.5e+99999999999999999999]"})
        EXPECT_FALSE(kit::json::parseTree(QByteArrayView(huge)).has_value()) << huge;
    // A zero mantissa stays zero under a huge exponent, as in 0.00e99999. A negative zero also
    // passes, since it compares equal to 0.0.
    for (const char *tiny : {"1e-400", "-0.0000001e-330", "123e-500", "0.00e99999"}) {
        const auto node = kit::json::parseTree(QByteArrayView(tiny));
        ASSERT_TRUE(node.has_value()) << tiny;
        EXPECT_EQ(node->number, 0.0) << tiny;
    }
    const auto large = kit::json::parseTree(QByteArrayView("1.7e308"));
    ASSERT_TRUE(large.has_value());
    EXPECT_EQ(large->number, 1.7e308);
}

TEST(JsonStream, WritesWhatEveryReaderReadsBack)
{
    QString awkward;
    // The loop adds NUL, the other control characters and the ASCII quote; the line after it adds
    // the backslash and characters of two, three and four UTF-8 bytes.
    for (char16_t c = 0; c < 0x40; ++c)
        awkward += QChar(c);
    awkward += u"\"\\/é漢字😀\u2028\u007f"_s;
    const double weights[] = {0.0, -0.0, 0.1 + 0.2, 726000000.0, -63114076800.0, 1e300, 5e-324, 123456.789};
    for (const double weight : weights) {
        // The largest qint64 would be rounded up by a double, so equality also shows that counts
        // are kept as integers.
        const Note note{awkward, weight, {0, -1, std::numeric_limits<qint64>::max()}};
        const QByteArray bytes = kit::json::encodeDocument(note).value();

        const auto ours = kit::json::decodeOnDemand<Note>(bytes);
        ASSERT_TRUE(ours.has_value()) << bytes.constData();
        EXPECT_EQ(*ours, note);

        // A second, independent parser reads the bytes, so an error shared by the writer and
        // decodeOnDemand would still show.
        QJsonParseError error{};
        const QJsonDocument qt = QJsonDocument::fromJson(bytes, &error);
        ASSERT_EQ(error.error, QJsonParseError::NoError) << bytes.constData();
        EXPECT_EQ(kit::json::Codec<Note>::read(qt.object()), note);
    }

    // A lone surrogate cannot travel as UTF-8 and is written as U+FFFD.
    const Note lone{u"a"_s + QChar(0xD800) + u"b"_s, std::nullopt, {}};
    const auto back = kit::json::decodeOnDemand<Note>(kit::json::encodeDocument(lone).value());
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->text, u"a\uFFFDb"_s);
    // An empty optional leaves its key out, while an empty required list is still written as [].
    EXPECT_EQ(kit::json::encodeDocument(Note{u"x"_s, std::nullopt, {}}), QByteArray(R"({"text":"x","counts":[]})"));
}

// Written as null, a NaN or infinity would make the strict reader refuse the whole document.
TEST(JsonStream, ANumberThatIsNotFiniteFailsTheDocument)
{
    for (const double weight : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                                -std::numeric_limits<double>::infinity()}) {
        const auto bytes = kit::json::encodeDocument(Note{u"x"_s, weight, {}});
        ASSERT_FALSE(bytes.has_value()) << weight;
        EXPECT_EQ(bytes.error().code, kit::json::Error::Code::badValue);
    }
}

} // namespace

namespace {

TEST(JsonStream, Base64MatchesTheStandardEncoding)
{
    static constexpr char raw[] = "\x00\xff\x10 any carnal pleasure\xfe";
    // The data starts with a NUL, so its length must come from sizeof, less one for the
    // terminator.
    const QByteArray source(raw, sizeof raw - 1);
    // Growing by one byte passes through the three padding cases: length 1 ends in "==", length 2
    // in "=", and length 3 has none.
    for (qsizetype length = 0; length <= source.size(); ++length) {
        const QByteArray bytes = source.first(length);
        kit::json::StreamWriter out;
        out.beginArray();
        // Writing the value twice also checks the comma that the writer puts between elements.
        out.base64(bytes);
        out.base64(bytes);
        out.endArray();
        const QByteArray expected = '"' + bytes.toBase64() + '"';
        EXPECT_EQ(out.take(), '[' + expected + ',' + expected + ']') << length;
    }
}

} // namespace
