#include "kit/house/HouseAppearance.h"
#include "platform/fake/FakeSystemScheme.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

using kit::HouseAppearancePreference;
using kit::HouseScheme;

TEST(HouseAppearance, SettingsChooseAndSystemFollowsTheDesktop)
{
    auto owned = std::make_unique<platform::FakeSystemScheme>();
    platform::FakeSystemScheme &desktop = *owned;
    kit::HouseAppearance appearance(std::move(owned));
    QSignalSpy changed(&appearance, &kit::HouseAppearance::isDarkChanged);

    // Light until the desktop has said otherwise.
    EXPECT_FALSE(appearance.isDark());
    desktop.set(HouseScheme::dark);
    EXPECT_TRUE(appearance.isDark());
    appearance.setPreference(HouseAppearancePreference::light);
    EXPECT_FALSE(appearance.isDark());
    // The desktop's changes are kept while the user's choice holds, and apply again later.
    desktop.set(HouseScheme::light);
    desktop.set(HouseScheme::dark);
    EXPECT_FALSE(appearance.isDark());
    appearance.setPreference(HouseAppearancePreference::system);
    EXPECT_TRUE(appearance.isDark());
    appearance.setPreference(HouseAppearancePreference::dark);
    EXPECT_TRUE(appearance.isDark());
    EXPECT_EQ(changed.count(), 3);
}

TEST(HouseAppearance, WithoutADesktopSystemMeansLight)
{
    kit::HouseAppearance appearance(nullptr);
    EXPECT_FALSE(appearance.isDark());
    appearance.setPreference(HouseAppearancePreference::dark);
    EXPECT_TRUE(appearance.isDark());
    appearance.setPreference(HouseAppearancePreference::system);
    EXPECT_FALSE(appearance.isDark());
}
