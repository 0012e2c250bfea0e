/*
 * Writes desktop entries, one theme icon and a script into a fresh folder, then looks up player
 * names, icons and the bridge path there. The folders to search are passed in, so the expected
 * answers come from files written here.
 */
#include "platform/media/DesktopNowPlayingApps.h"

#include "platform/desktop/IconThemeLookup.h"

#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>

using namespace Qt::StringLiterals;

// Names come from the desktop entry of the player's id and icons through the theme; an id
// without an entry has neither, and the bridge is found only where it can run.
TEST(DesktopNowPlayingApps, NamesIconsAndTheBridge)
{
    const QString root = testenv::freshFolder(u"apps"_s);
    ASSERT_TRUE(testenv::writeFile(root + u"/applications/org.example.Player.desktop"_s,
                                   "[Desktop Entry]\nType=Application\nName=Example Player\nIcon=example-player\nExec=player\n"));
    // This entry has no Icon line: it shows that having an entry is not enough to get an icon.
    ASSERT_TRUE(testenv::writeFile(root + u"/applications/org.example.Plain.desktop"_s,
                                   "[Desktop Entry]\nType=Application\nName=Plain\nExec=plain\n"));
    ASSERT_TRUE(testenv::writeFile(root + u"/icons/hicolor/index.theme"_s,
                                   "[Icon Theme]\nName=Hicolor\nDirectories=48x48/apps\n[48x48/apps]\nSize=48\n"));
    // Drawn at 48 by 48 to match the Size of the theme's one directory, which is the size expected
    // of the found icon.
    QImage icon(48, 48, QImage::Format_ARGB32);
    icon.fill(Qt::green);
    ASSERT_TRUE(QDir().mkpath(root + u"/icons/hicolor/48x48/apps"_s));
    ASSERT_TRUE(icon.save(root + u"/icons/hicolor/48x48/apps/example-player.png"_s));

    auto icons = std::make_shared<platform::IconThemeLookup>(
        platform::IconThemeLookup::Setting{u"hicolor"_s, {root + u"/icons"_s}, {}});
    const auto apps = platform::desktopNowPlayingApps(icons, {root + u"/applications"_s}, QLocale::c());
    EXPECT_EQ(apps.displayName(u"org.example.Player"_s), u"Example Player"_s);
    EXPECT_EQ(apps.displayName(u"org.example.Missing"_s), std::nullopt);
    // The path this id would spell out does lead to an existing entry, so no name here means that
    // an id is not followed as a relative path.
    EXPECT_EQ(apps.displayName(u"../applications/org.example.Player"_s), std::nullopt);
    const auto found = apps.icon(u"org.example.Player"_s);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->size(), QSize(48, 48));
    EXPECT_FALSE(apps.icon(u"org.example.Plain"_s).has_value());
    EXPECT_FALSE(apps.icon(u"org.example.Missing"_s).has_value());

    EXPECT_FALSE(platform::mediaBridgePath(root).has_value());
    const QString bridge = root + u"/pellmar-media-bridge"_s;
    ASSERT_TRUE(testenv::writeFile(bridge, "#!/bin/sh\n"));
    // The file exists by now but may not be executed, so it does not count until the owner gets
    // that permission below.
    EXPECT_FALSE(platform::mediaBridgePath(root).has_value());
    QFile::setPermissions(bridge, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(platform::mediaBridgePath(root), bridge);
}
