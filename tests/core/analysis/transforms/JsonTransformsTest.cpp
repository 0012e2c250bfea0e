#include "core/analysis/transforms/JsonTransforms.h"
#include "tests/core/analysis/TransformTestSupport.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using vavi::VaviTransform;

namespace {

using T = VaviTransform;

INSTANTIATE_TEST_SUITE_P(
    Json, TransformTableTest,
    testing::Values(
        TransformCase{"FormatSortsKeysAndIndents", T::jsonFormat, u"{\"b\":[1,{\"d\":null,\"c\":true}],\"a\":\"x/y\"}"_s,
                      u"{\n  \"a\" : \"x/y\",\n  \"b\" : [\n    1,\n    {\n      \"c\" : true,\n      \"d\" : null\n    }\n  ]\n}"_s},
        TransformCase{"FormatEmptyContainers", T::jsonFormat, u"{\"a\":{},\"b\":[]}"_s, u"{\n  \"a\" : {},\n  \"b\" : []\n}"_s},
        TransformCase{"FormatBareNumber", T::jsonFormat, u" 42 "_s, u"42"_s},
        TransformCase{"FormatBareString", T::jsonFormat, u"\"é\\u00e9\\/\\n\\u0001\""_s, u"\"éé/\\n\\u0001\""_s},
        TransformCase{"FormatNumbers", T::jsonFormat, u"[1.50, -0.0, 1e3, 12345678901234567890, 0.1]"_s,
                      u"[\n  1.5,\n  -0,\n  1000,\n  12345678901234567890,\n  0.1\n]"_s},
        // Whole numbers stay exact up to the largest 64-bit unsigned one; past it they are doubles.
        TransformCase{"FormatWideIntegers", T::jsonFormat,
                      u"[9223372036854775807, -9223372036854775808, 18446744073709551615, 18446744073709551617]"_s,
                      u"[\n  9223372036854775807,\n  -9223372036854775808,\n  18446744073709551615,\n  18446744073709551616\n]"_s},
        TransformCase{"FormatLastDuplicateWins", T::jsonFormat, u"{\"a\":1,\"a\":2}"_s, u"{\n  \"a\" : 2\n}"_s},
        TransformCase{"FormatNumberBeyondDouble", T::jsonFormat, u"[1e400]"_s, nothing},
        TransformCase{"FormatNumberBelowDouble", T::jsonFormat, u"1e-400"_s, u"0"_s},
        TransformCase{"FormatUnquotedKey", T::jsonFormat, u"{a:1}"_s, nothing},
        TransformCase{"FormatTrailingComma", T::jsonFormat, u"[1,]"_s, nothing},
        TransformCase{"FormatEmptyText", T::jsonFormat, u""_s, nothing},
        TransformCase{"FormatTwoValues", T::jsonFormat, u"1 2"_s, nothing},

        TransformCase{"MinifyKeepsOrder", T::jsonMinify, u"{\n  \"b\" : [ 1, 2 ],\n  \"a\" : \"x y/z\"\n}"_s,
                      u"{\"b\":[1,2],\"a\":\"x y/z\"}"_s},
        TransformCase{"MinifyNonAscii", T::jsonMinify, u"[ \"€\" , \"\\ud83d\\ude00\" ]"_s, u"[\"€\",\"😀\"]"_s},
        TransformCase{"MinifyLastDuplicateAtFirstPlace", T::jsonMinify, u"{\"a\":1,\"b\":2,\"a\":3}"_s,
                      u"{\"a\":3,\"b\":2}"_s},
        TransformCase{"MinifyLiteral", T::jsonMinify, u"\ttrue\n"_s, u"true"_s},
        TransformCase{"MinifyNotJson", T::jsonMinify, u"{'a':1}"_s, nothing}),
    testenv::caseName);

QString nested(int depth)
{
    return QString(depth, u'[') + QString(depth, u']');
}

TEST(JsonTransformsDepthTest, DeepDocumentsAreRefusedNotOverflowed)
{
    EXPECT_TRUE(vavi::apply(T::jsonMinify, nested(100)).has_value());
    EXPECT_FALSE(vavi::apply(T::jsonMinify, nested(10000)).has_value());
    EXPECT_FALSE(vavi::apply(T::jsonFormat, nested(10000)).has_value());
}

TEST(JsonTransformsLongInputTest, MegabytesFinish)
{
    QString text = u"["_s;
    while (text.size() < 1024 * 1024)
        text += u"{\"name\":\"item\",\"value\":12.5,\"tags\":[\"a\",\"b\"]},"_s;
    text += u"null]"_s;
    const auto minified = vavi::apply(T::jsonMinify, text);
    ASSERT_TRUE(minified);
    EXPECT_EQ(*minified, text);
    EXPECT_TRUE(vavi::apply(T::jsonFormat, text).has_value());
}

} // namespace
