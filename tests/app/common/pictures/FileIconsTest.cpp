#include "app/common/pictures/FileIcons.h"

#include "tests/app/common/pictures/PanelIconThemeFixture.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

using namespace Qt::StringLiterals;

namespace {

TEST(FileIcons, ByTypeWithAFallbackForEveryPath)
{
    PanelIconThemeFixture theme;
    app::FileIcons icons;
    // The name alone decides at once, for paths that no longer exist too.
    EXPECT_EQ(icons.iconName(u"/nowhere/report.txt"_s), u"text-plain"_s);
    EXPECT_EQ(icons.fileIcon(u"/nowhere/report.txt"_s).pixmap(32, 32).toImage().pixelColor(4, 4), QColor(Qt::white));
    // A type the theme has no icon for draws the bundled document.
    EXPECT_EQ(icons.iconName(u"/nowhere/data.zzqq"_s), QString());
    const QIcon fallback = icons.fileIcon(u"/nowhere/data.zzqq"_s);
    EXPECT_FALSE(fallback.isNull());
    EXPECT_FALSE(fallback.pixmap(32, 32).isNull());
}

TEST(FileIcons, AFolderIsRecognisedOffTheUIThread)
{
    PanelIconThemeFixture theme;
    app::FileIcons icons;
    const QString folder = theme.path(u"icons"_s);
    QSignalSpy refined(&icons, &app::FileIcons::refined);
    // Its name says nothing; a look at the file follows.
    EXPECT_EQ(icons.iconName(folder), QString());
    ASSERT_TRUE(refined.wait(5000));
    EXPECT_EQ(refined.takeFirst().at(0).toString(), folder);
    EXPECT_EQ(icons.iconName(folder), u"folder"_s);
}

} // namespace
