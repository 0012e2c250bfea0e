/*
 * Reads bundle details from JSON, where unsuitable input leaves fields at their defaults instead
 * of raising an error.
 */
#include "kit/system/BundleInfo.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(BundleInfo, ReadsTextMembersAndIgnoresTheRest)
{
    const kit::BundleInfo info = kit::BundleInfo::fromJson(
        R"({"CFBundleIdentifier":"app.orlanthe.vavi","CFBundleShortVersionString":"1.4.2",)"
        R"("CFBundleVersion":"37","PellmarTestTag":"ci-7","SUFeedURL":"https://example.invalid"})");
    EXPECT_EQ(info, (kit::BundleInfo{u"app.orlanthe.vavi"_s, u"1.4.2"_s, u"37"_s, u"ci-7"_s}));

    // A number or a boolean is not converted to text, so 2 does not become the version "2".
    const kit::BundleInfo odd = kit::BundleInfo::fromJson(R"({"CFBundleShortVersionString":2,"PellmarTestTag":true})");
    EXPECT_EQ(odd, kit::BundleInfo{});
    // Broken JSON and a root that isn't an object end alike.
    EXPECT_EQ(kit::BundleInfo::fromJson("not json"), kit::BundleInfo{});
    EXPECT_EQ(kit::BundleInfo::fromJson("[1]"), kit::BundleInfo{});
}

TEST(BundleInfo, TestBinaryHasNoneCompiledIn)
{
    EXPECT_EQ(kit::BundleInfo::compiledIn(), kit::BundleInfo{});
}
