#include "core/analysis/text/CodingTransforms.h"
#include "tests/core/analysis/TransformTestSupport.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using vavi::VaviTransform;

namespace {

using T = VaviTransform;

INSTANTIATE_TEST_SUITE_P(
    Coding, TransformTableTest,
    testing::Values(
        TransformCase{"EncodeQueryDelimiters", T::urlEncode, u"a b&c=d/e?f#g+h%"_s, u"a%20b%26c%3Dd%2Fe%3Ff%23g%2Bh%25"_s},
        TransformCase{"EncodeUtf8UpperHex", T::urlEncode, u"é\n€"_s, u"%C3%A9%0A%E2%82%AC"_s},
        TransformCase{"EncodeKeepsAllowed", T::urlEncode, u"aZ09-._~!$'()*,;:@"_s, u"aZ09-._~!$'()*,;:@"_s},
        TransformCase{"EncodeEmpty", T::urlEncode, u""_s, u""_s},

        TransformCase{"DecodeEitherCase", T::urlDecode, u"%c3%A9+%2b"_s, u"é++"_s},
        TransformCase{"DecodeLonePercent", T::urlDecode, u"100%"_s, nothing},
        TransformCase{"DecodeOneDigit", T::urlDecode, u"%4"_s, nothing},
        TransformCase{"DecodeBadDigits", T::urlDecode, u"%zz"_s, nothing},
        TransformCase{"DecodeNotUtf8", T::urlDecode, u"%C3%28"_s, nothing},
        TransformCase{"DecodeOverlong", T::urlDecode, u"%C0%AF"_s, nothing},
        TransformCase{"DecodeKeepsByteOrderMark", T::urlDecode, u"%EF%BB%BFa"_s, u"\ufeffa"_s},
        TransformCase{"DecodeNonAsciiAsIs", T::urlDecode, u"ü%20x"_s, u"ü x"_s},

        TransformCase{"Base64Encode", T::base64Encode, u"hi é"_s, u"aGkgw6k="_s},
        TransformCase{"Base64EncodeEmpty", T::base64Encode, u""_s, u""_s},
        TransformCase{"Base64DecodePadded", T::base64Decode, u"  aGkgw6k=\n"_s, u"hi é"_s},
        TransformCase{"Base64DecodeUnpadded", T::base64Decode, u"aGk"_s, u"hi"_s},
        TransformCase{"Base64DecodeUrlSafe", T::base64Decode, u"-_8"_s, nothing},
        TransformCase{"Base64DecodeUrlSafeText", T::base64Decode, u"PDw_fn5-"_s, u"<<?~~~"_s},
        TransformCase{"Base64DecodeBrokenLines", T::base64Decode, u"aGkg\nw6k="_s, nothing},
        TransformCase{"Base64DecodeBlankInside", T::base64Decode, u"aGkg w6k="_s, nothing},
        TransformCase{"Base64DecodeBlanksOnly", T::base64Decode, u"  \n "_s, u""_s},
        TransformCase{"Base64DecodeTooMuchPadding", T::base64Decode, u"aGk=="_s, nothing},
        TransformCase{"Base64DecodeOneCharacter", T::base64Decode, u"a"_s, nothing},
        TransformCase{"Base64DecodeNotUtf8", T::base64Decode, u"/w=="_s, nothing}),
    testenv::caseName);

TEST(CodingTransformsLongInputTest, MegabytesRoundTrip)
{
    const QString text(1024 * 1024, u'é');
    const auto encoded = vavi::apply(T::urlEncode, text);
    ASSERT_TRUE(encoded);
    EXPECT_EQ(vavi::apply(T::urlDecode, *encoded), text);
    const auto base64 = vavi::apply(T::base64Encode, text);
    ASSERT_TRUE(base64);
    EXPECT_EQ(vavi::apply(T::base64Decode, *base64), text);
}

} // namespace
