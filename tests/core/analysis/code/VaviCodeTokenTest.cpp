/*
 * Pins the names and order of the token kinds and the equality of tokens, which takes in both the
 * range and the kind.
 */
#include "core/analysis/code/VaviCodeToken.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace vavi;
using vavi::VaviCodeToken;
using Kind = VaviCodeToken::Kind;

TEST(VaviCodeToken, KindRawValuesAreTheCaseNames)
{
    const QString names[] = {u"keyword"_s, u"type"_s,      u"string"_s, u"number"_s,  u"comment"_s,
                             u"function"_s, u"attribute"_s, u"tag"_s,    u"property"_s};
    const auto kinds = kit::allCases<Kind>();
    // Stops before the loop indexes names, which must have one entry for each kind.
    ASSERT_EQ(kinds.size(), std::size(names));
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        EXPECT_EQ(kit::enumName(kinds[i]), names[i]);
        EXPECT_EQ(kit::enumFromName<Kind>(names[i]), kinds[i]);
    }
    // Names are matched with regard to case.
    EXPECT_EQ(kit::enumFromName<Kind>(u"Keyword"_s), std::nullopt);
}

TEST(VaviCodeToken, EqualWhenRangeAndKindAre)
{
    // Each unequal token below differs in exactly one part, so leaving any part out of the
    // comparison would fail a line.
    const VaviCodeToken token{{3, 4}, Kind::string};
    EXPECT_EQ(token, (VaviCodeToken{{3, 4}, Kind::string}));
    EXPECT_NE(token, (VaviCodeToken{{3, 5}, Kind::string}));
    EXPECT_NE(token, (VaviCodeToken{{2, 4}, Kind::string}));
    EXPECT_NE(token, (VaviCodeToken{{3, 4}, Kind::property}));
}
