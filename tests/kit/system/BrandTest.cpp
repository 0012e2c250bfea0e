/*
 * Checks that a word becomes an identifier under the shared prefix, and that membership needs this
 * prefix in exact case with a further part after it.
 */
#include "kit/system/Brand.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(Brand, IdentifiersOfTheFamilyShareThePrefixExactly)
{
    EXPECT_EQ(kit::Brand::bundleIdentifier(u"vavi"_s), u"app.orlanthe.vavi"_s);
    EXPECT_TRUE(kit::Brand::isFamily(u"app.orlanthe.corvel"_s));
    EXPECT_FALSE(kit::Brand::isFamily(u"App.orlanthe.corvel"_s));
    EXPECT_FALSE(kit::Brand::isFamily(u"app.orlanthe"_s));
    EXPECT_FALSE(kit::Brand::isFamily(std::nullopt));
    EXPECT_EQ(QString(kit::Brand::name), QString(kit::Brand::family));
}
