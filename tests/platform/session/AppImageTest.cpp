#include "platform/session/AppImage.h"

#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>

using namespace Qt::StringLiterals;

namespace {

using testenv::readFile;

void writeFile(const QString &path, const QByteArray &bytes)
{
    ASSERT_TRUE(testenv::writeFile(path, bytes)) << path.toStdString();
}

// An AppImage as the packaging tools build it: an ELF program (here a copy of /bin/true) and a
// SquashFS image of the application folder appended to it.
QString makeAppImage(const QString &folder, const QStringList &desktopEntries)
{
    const QString appDir = folder + u"/AppDir"_s;
    writeFile(appDir + u"/AppRun"_s, "#!/bin/sh\n");
    writeFile(appDir + u"/usr/share/applications/other.desktop"_s, "[Desktop Entry]\n");
    for (const QString &entry : desktopEntries)
        writeFile(appDir + u'/' + entry, "[Desktop Entry]\nType=Application\n");
    const QString image = folder + u"/payload.squashfs"_s;
    QProcess mksquashfs;
    mksquashfs.start(u"mksquashfs"_s, {appDir, image, u"-quiet"_s, u"-noappend"_s, u"-no-progress"_s});
    EXPECT_TRUE(mksquashfs.waitForFinished(30000));
    EXPECT_EQ(mksquashfs.exitCode(), 0) << mksquashfs.readAllStandardError().toStdString();
    const QString appImage = folder + u"/-Pellmar Clipboard.AppImage"_s;
    writeFile(appImage, readFile(u"/bin/true"_s) + readFile(image));
    return appImage;
}

} // namespace

TEST(AppImage, RunningImageNeedsTheRuntimesAnnouncement)
{
    QProcessEnvironment environment;
    EXPECT_EQ(platform::AppImage::runningImage(environment), std::nullopt);
    environment.insert(u"APPIMAGE"_s, u"/home/ann/Downloads/Pellmar.AppImage"_s);
    EXPECT_EQ(platform::AppImage::runningImage(environment), std::nullopt);
    environment.insert(u"APPDIR"_s, u"/tmp/.mount_PellmaXYZ"_s);
    EXPECT_EQ(platform::AppImage::runningImage(environment), u"/home/ann/Downloads/Pellmar.AppImage"_s);
}

TEST(AppImage, PayloadStartsWhereTheProgramEnds)
{
    EXPECT_EQ(platform::AppImage::payloadOffset(u"/bin/true"_s), QFileInfo(u"/bin/true"_s).size());
    const QString folder = testenv::freshFolder(u"appimage"_s);
    writeFile(folder + u"/script"_s, "#!/bin/sh\necho not an ELF program\n");
    EXPECT_EQ(platform::AppImage::payloadOffset(folder + u"/script"_s), std::nullopt);
    // A header whose section table points past the end of the file.
    QByteArray truncated = readFile(u"/bin/true"_s).left(64);
    writeFile(folder + u"/truncated"_s, truncated);
    EXPECT_EQ(platform::AppImage::payloadOffset(folder + u"/truncated"_s), std::nullopt);
    EXPECT_EQ(platform::AppImage::payloadOffset(folder + u"/missing"_s), std::nullopt);
}

TEST(AppImage, IdentifierIsTheOneDesktopEntryAtTheTop)
{
    const QString ours = makeAppImage(testenv::freshFolder(u"appimage"_s), {u"app.orlanthe.vavi.desktop"_s});
    EXPECT_EQ(platform::AppImage::identifierOf(ours), u"app.orlanthe.vavi"_s);

    const QString two = makeAppImage(testenv::freshFolder(u"appimage"_s),
                                     {u"app.orlanthe.vavi.desktop"_s, u"app.orlanthe.corvel.desktop"_s});
    EXPECT_EQ(platform::AppImage::identifierOf(two), std::nullopt);
    const QString none = makeAppImage(testenv::freshFolder(u"appimage"_s), {});
    EXPECT_EQ(platform::AppImage::identifierOf(none), std::nullopt);
    EXPECT_EQ(platform::AppImage::identifierOf(u"/bin/true"_s), std::nullopt);
}
