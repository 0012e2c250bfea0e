/*
 * Checks the event-driven walk over a JSON document. Transcript is the visitor: it turns each
 * callback into a short word and keeps the numbers apart, so a test can compare the order of
 * events or look at a number's kind and value. The walk helper supplies the depth limit, and its
 * result, not the transcript, tells whether the document was accepted.
 */
#include "kit/json/JsonWalk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kit::json::WalkedNumber;

// Writes down what the walk meets, one word an event, and keeps the numbers.
class Transcript : public kit::json::DocumentVisitor {
public:
    void null() override { events.push_back("null"); }
    void boolean(bool value) override { events.push_back(value ? "true" : "false"); }
    // The event says only "number"; the value is kept separately so that tests can check its kind
    // and its exact contents.
    void number(const WalkedNumber &value) override
    {
        numbers.push_back(value);
        events.push_back("number");
    }
    // The prefix keeps a string "true" apart from the literal true, and "k:" does the same for
    // keys. The text is copied, so the transcript does not depend on how long the view stays
    // valid.
    void string(std::string_view text) override { events.push_back("s:" + std::string(text)); }
    void beginArray() override { events.push_back("["); }
    void endArray() override { events.push_back("]"); }
    void beginObject() override { events.push_back("{"); }
    void key(std::string_view text) override { events.push_back("k:" + std::string(text)); }
    void endObject() override { events.push_back("}"); }

    // Nothing clears these lists, so a transcript used for two walks holds the events of both.
    std::vector<std::string> events;
    std::vector<WalkedNumber> numbers;
};

// The nesting test relies on the default of 512, which lies between its 500 and 600 levels.
kit::json::Result<void> walk(QByteArrayView json, Transcript &transcript, int maxDepth = 512)
{
    return kit::json::walkDocument(json, transcript, maxDepth);
}

TEST(JsonTree, ParsesOnlyStrictJson)
{
    const char *good[] = {
        R"({})", R"( {"a" : [1, -0, 2.5e3, -1E-2, true, false, null, "x"]} )", R"({"a":{"b":{"c":[]}}})",
        R"({"\u00e9\ud83d\ude00":"\"\\\/\b\f\n\r\t"})", R"([1])", R"("s")", R"(0)",
    };
    for (const char *json : good) {
        Transcript transcript;
        EXPECT_TRUE(walk(QByteArrayView(json), transcript).has_value()) << json;
    }

    // The last row adds a closing bracket with no opening one, a bracket too many, a second root
    // value and blank input.
    const char *bad[] = {
        "", "{", R"({"a":1,})", R"([1,])", R"({"a":01})", R"({"a":+1})", R"({"a":.5})", R"({"a":1.})",
        R"({"a":1e})", R"({a:1})", R"({'a':1})", R"({"a":"\x"})", R"({"a":"\u12"})", "{\"a\":\"\t\"}",
        R"({"a":tru})", R"({} {})", R"({"a":1}//)", R"([NaN])", R"({"a" 1})", R"("unterminated)",
        R"([1e400])", R"([-1e400])", R"({"date":1e999})", // beyond a double: never read as 0
        "]", "[1]]", "1 2", " ",
    };
    for (const char *json : bad) {
        Transcript transcript;
        const auto result = walk(QByteArrayView(json), transcript);
        ASSERT_FALSE(result.has_value()) << json;
        EXPECT_EQ(result.error().code, kit::json::Error::Code::notJson) << json;
    }

    // One transcript serves both walks, since only their results are checked here.
    Transcript deep;
    EXPECT_FALSE(walk(QByteArray(QByteArray(600, '[') + QByteArray(600, ']')), deep).has_value());
    EXPECT_TRUE(walk(QByteArray(QByteArray(500, '[') + QByteArray(500, ']')), deep).has_value());
}

TEST(JsonTree, NumbersBeyondADoubleAreRefusedAndTinyOnesAreZero)
{
    for (const char *huge : {"1e400", "-1e309", "123456789e301", "[1.5e+99999999999999999999]"}) {
        Transcript transcript;
        EXPECT_FALSE(walk(QByteArrayView(huge), transcript).has_value()) << huge;
    }
    for (const char *tiny : {"1e-400", "-0.0000001e-330", "123e-500", "0.00e99999"}) {
        Transcript transcript;
        ASSERT_TRUE(walk(QByteArrayView(tiny), transcript).has_value()) << tiny;
        // The count is asserted first because the next line indexes the list.
        ASSERT_EQ(transcript.numbers.size(), 1U);
        EXPECT_EQ(transcript.numbers[0].real, 0.0) << tiny;
    }
    Transcript large;
    ASSERT_TRUE(walk(QByteArrayView("1.7e308"), large).has_value());
    EXPECT_EQ(large.numbers.at(0).real, 1.7e308);

    // Whole numbers keep their exact value as far as 64 bits go, and are doubles beyond.
    Transcript whole;
    // The four numbers are the smallest qint64, 2^64 - 1, 2^64 + 1 and a number with a fraction
    // part.
    ASSERT_TRUE(walk(QByteArrayView("[-9223372036854775808, 18446744073709551615, 18446744073709551617, 2.0]"), whole));
    ASSERT_EQ(whole.numbers.size(), 4U);
    EXPECT_EQ(whole.numbers[0].kind, WalkedNumber::Kind::integer);
    EXPECT_EQ(whole.numbers[0].integer, std::numeric_limits<qint64>::min());
    EXPECT_EQ(whole.numbers[1].kind, WalkedNumber::Kind::wideInteger);
    EXPECT_EQ(whole.numbers[1].wide, std::numeric_limits<quint64>::max());
    EXPECT_EQ(whole.numbers[2].kind, WalkedNumber::Kind::real);
    // 18446744073709551617 needs more than 64 bits, and the nearest double is 2^64, so the final 7
    // becomes a 6.
    EXPECT_EQ(whole.numbers[2].real, 18446744073709551616.0);
    // The spelling decides the kind: 2.0 has a whole value but is still real.
    EXPECT_EQ(whole.numbers[3].kind, WalkedNumber::Kind::real);
}

TEST(JsonWalk, MeetsEveryMemberInTheDocumentsOrder)
{
    Transcript transcript;
    ASSERT_TRUE(walk(QByteArrayView(R"({"b":[1,"x\u00e9"],"a":null,"b":{"\n":true}})"), transcript));
    const std::vector<std::string> expected{"{", "k:b", "[", "number", "s:x\xc3\xa9", "]", "k:a", "null",
                                            "k:b", "{", "k:\n", "true", "}", "}"};
    EXPECT_EQ(transcript.events, expected);
}

} // namespace
