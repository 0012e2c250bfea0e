#include "core/analysis/text/StripTracking.h"
#include "tests/core/analysis/TransformTestSupport.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using vavi::VaviTransform;

namespace {

constexpr VaviTransform strip = VaviTransform::stripTracking;

INSTANTIATE_TEST_SUITE_P(
    StripTracking, TransformTableTest,
    testing::Values(
        TransformCase{"OnlyTracking", strip, u"https://example.com/a?utm_source=x&utm_medium=y"_s, u"https://example.com/a"_s},
        TransformCase{"BareQuestionMark", strip, u"https://example.com/a?"_s, u"https://example.com/a"_s},
        TransformCase{"MixedKeepsOrderAndFragment", strip, u"https://example.com/?b=2&fbclid=abc&a=1&si=q#top?utm_source=z"_s,
                      u"https://example.com/?b=2&a=1#top?utm_source=z"_s},
        TransformCase{"UpperCaseName", strip, u"https://example.com/?UTM_Campaign=x&q=1"_s, u"https://example.com/?q=1"_s},
        TransformCase{"EncodedName", strip, u"https://example.com/?utm%5Fsource=x&q=1"_s, u"https://example.com/?q=1"_s},
        TransformCase{"LongerNameStays", strip, u"https://example.com/?utm_sourced=x&sig=1"_s,
                      u"https://example.com/?utm_sourced=x&sig=1"_s},
        TransformCase{"KeptItemsByteForByte", strip, u"https://example.com/?path=a%2Fb&x=%7e+y&&flag&gclid=1"_s,
                      u"https://example.com/?path=a%2Fb&x=%7e+y&&flag"_s},
        TransformCase{"NothingRemovedComesBackAsWritten", strip, u"https://example.com/?path=a%2Fb&x=%7e+y"_s,
                      u"https://example.com/?path=a%2Fb&x=%7e+y"_s},
        TransformCase{"NoQueryTrimmed", strip, u" \n https://example.com/a#b \t\n"_s, u"https://example.com/a#b"_s},
        TransformCase{"TrimmedWhenStripped", strip, u"\nhttps://x.org/?igshid=1\n"_s, u"https://x.org/"_s},
        TransformCase{"OtherSchemes", strip, u"mailto:a@b.org?subject=hi&mc_eid=1"_s, u"mailto:a@b.org?subject=hi"_s},
        TransformCase{"PortAndUser", strip, u"http://u:p@[::1]:8080/p?ref_src=t"_s, u"http://u:p@[::1]:8080/p"_s},
        TransformCase{"NoScheme", strip, u"example.com/a?utm_source=x"_s, nothing},
        TransformCase{"Empty", strip, u"   "_s, nothing},
        TransformCase{"BlankInside", strip, u"https://example.com/a b?utm_source=x"_s, nothing},
        TransformCase{"BadEscape", strip, u"https://example.com/?q=%zz&utm_source=x"_s, nothing},
        TransformCase{"TwoFragments", strip, u"https://example.com/#a#b"_s, nothing},
        TransformCase{"BadPort", strip, u"https://example.com:80a/?si=1"_s, nothing},
        TransformCase{"BracketInPath", strip, u"https://example.com/[a]?si=1"_s, nothing}),
    testenv::caseName);

TEST(StripTrackingSetTest, HoldsTheNineteenLowerCaseNames)
{
    const QSet<QString> &names = vavi::trackingParameters();
    EXPECT_EQ(names.size(), 19);
    for (const QString &name : names)
        EXPECT_EQ(name, name.toLower());
    EXPECT_TRUE(names.contains(u"mkt_tok"_s));
    EXPECT_TRUE(names.contains(u"_hsenc"_s));
}

} // namespace
