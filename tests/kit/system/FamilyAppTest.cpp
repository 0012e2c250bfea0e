/*
 * Registers one application with a fake under its full identifier and looks it up by its last word
 * alone; a word that was never registered yields nothing from either query.
 */
#include "kit/system/FamilyApp.h"
#include "platform/fake/FakeFamilyApp.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(FamilyApp, LooksUpTheApplicationByItsWord)
{
    platform::FakeFamilyApp apps;
    apps.install(u"app.orlanthe.corvel"_s, u"/usr/share/applications/app.orlanthe.corvel.desktop"_s);
    apps.run(u"app.orlanthe.corvel"_s, 4242);
    EXPECT_EQ(apps.installedUrl(u"corvel"_s),
              QUrl::fromLocalFile(u"/usr/share/applications/app.orlanthe.corvel.desktop"_s));
    EXPECT_EQ(apps.running(u"corvel"_s), (kit::FamilyApp::Running{u"app.orlanthe.corvel"_s, 4242}));
    EXPECT_EQ(apps.installedUrl(u"ostrel"_s), std::nullopt);
    EXPECT_EQ(apps.running(u"ostrel"_s), std::nullopt);
}
