/*
 * Exercises picture folder handling against real files in fresh test folders: which names count as
 * pictures, how a folder is listed, how thumbnails are sized and decoded, and how a bookmark
 * follows a folder. Listing applies the name rule first, then orders the names, and asks the file
 * system about them only until the limit is reached. Thumbnails and bookmarks report failure as an
 * absent value, so pipes, broken images and missing folders are part of the inputs. Pipes and
 * symbolic links are made for real, which ties these tests to a POSIX system.
 */
#include "kit/widgets/media/photos/PhotoFolder.h"

#include "tests/core/capture/ImageFixtures.h"
#include "tests/support/CaseName.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <cmath>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using kit::PhotoFolder;
using namespace Qt::StringLiterals;

namespace {

// Keeps the part after the last slash, so expectations don't depend on where the test folder lies.
QStringList names(const QStringList &paths)
{
    QStringList out;
    for (const QString &path : paths)
        out.append(path.section(u'/', -1));
    return out;
}

// An empty file: listing looks at names and file types, never at the bytes.
bool touch(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
    return fd >= 0 && ::close(fd) == 0;
}

} // namespace

TEST(PhotoFolder, PictureRuleAsksTheTypeDatabaseByName)
{
    // A leading dot rules a name out even with a picture suffix. Only the last suffix counts, so
    // "archive.jpg.zip" is no picture, case is ignored, and a bare "jpg" has no suffix at all.
    const struct {
        QString name;
        bool picture;
    } cases[] = {
        {u".DS_Store"_s, false}, {u".hidden.jpg"_s, false}, {u"photo"_s, false},
        {u"photo."_s, false},    {u"Photo.JPG"_s, true},    {u"img1.png"_s, true},
        {u"drawing.svg"_s, true}, {u"notes.txt"_s, false},  {u"song.mp3"_s, false},
        {u"jpg"_s, false},       {u"archive.jpg.zip"_s, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PhotoFolder::isImageFile(c.name), c.picture) << qPrintable(c.name);
}

TEST(PhotoFolder, ListsOnlyThePicturesOfTheFolderInTheFileManagersOrder)
{
    const QString folder = testenv::freshFolder(u"photos"_s);
    const QString elsewhere = testenv::freshFolder(u"elsewhere"_s);
    for (const char *name : {"img10.jpg", "img2.png", "img1.jpg", "IMG3.JPG", ".hidden.jpg", "photo", "notes.txt"})
        ASSERT_TRUE(touch(folder + u'/' + QLatin1StringView(name)));
    // From here on the entries have picture names but differ in type: a directory, a link to a
    // file, a link to a directory, a link to nothing and a pipe. Only the link to a regular file
    // may be listed, so the type has to be taken from the link's target.
    ASSERT_TRUE(QDir().mkpath(folder + u"/holiday.jpg"_s));
    ASSERT_TRUE(touch(elsewhere + u"/far.png"_s));
    ASSERT_TRUE(QFile::link(elsewhere + u"/far.png"_s, folder + u"/linked.png"_s));
    ASSERT_TRUE(QFile::link(elsewhere, folder + u"/folder.png"_s));
    ASSERT_TRUE(QFile::link(elsewhere + u"/gone.png"_s, folder + u"/dangling.png"_s));
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder + u"/a.jpg"_s).constData(), 0600), 0);

    // Digits are compared as numbers and case is ignored: img2 comes before img10, and IMG3 sits
    // between them. Plain character order would put IMG3 first and img10 before img2.
    EXPECT_EQ(names(PhotoFolder::contents(folder)),
              (QStringList{u"img1.jpg"_s, u"img2.png"_s, u"IMG3.JPG"_s, u"img10.jpg"_s, u"linked.png"_s}));

    EXPECT_TRUE(PhotoFolder::contents(folder + u"/missing"_s).isEmpty());
    EXPECT_TRUE(PhotoFolder::contents(folder + u"/img1.jpg"_s).isEmpty()) << "a file is no folder";
}

TEST(PhotoFolder, TakesTheFirstFiveHundredAndAsksTheFileSystemNoFurther)
{
    const QString folder = testenv::freshFolder(u"many"_s);
    // Created from 700 down to 1, so creation order can't pass for the sorted one. Sorting has to
    // come before the cut to 500, or the result would not be exactly p1 to p500.
    for (int n = 700; n >= 1; --n)
        ASSERT_TRUE(touch(folder + u"/p"_s + QString::number(n) + u".png"_s));
    const QStringList listed = PhotoFolder::contents(folder);
    ASSERT_EQ(listed.size(), PhotoFolder::maxFiles);
    EXPECT_EQ(names(listed).first(), u"p1.png"_s);
    EXPECT_EQ(names(listed).last(), u"p500.png"_s);

    // Equal names keep their given order; the test runs only on names that passed the rule and
    // stops at the limit.
    QStringList paths{u"/b/same.png"_s, u"/a/same.png"_s, u"/a/readme.txt"_s};
    for (int n = 0; n < 700; ++n)
        paths.append(u"/c/z"_s + QString::number(n) + u".jpg"_s);
    QStringList asked;
    // The callback stands in for the file system check and records each path it is asked about. It
    // refuses z1, z10 to z19 and z100 to z199, which is 1 + 10 + 100 = 111 names.
    const QStringList picked = PhotoFolder::imageFiles(paths, [&asked](const QString &path) {
        asked.append(path);
        return !path.startsWith(u"/c/z1"_s);
    });
    EXPECT_EQ(picked.mid(0, 2), (QStringList{u"/b/same.png"_s, u"/a/same.png"_s}));
    EXPECT_EQ(picked.size(), PhotoFolder::maxFiles);
    EXPECT_FALSE(asked.contains(u"/a/readme.txt"_s));
    // Two "same.png" files plus 498 accepted z files fill the limit. Reaching 498 takes z0 to
    // z608, 609 names less the 111 refused, so 611 questions are asked and z609 onwards is never
    // touched.
    EXPECT_EQ(asked.size(), picked.size() + 111) << "z1, z10…z19 and z100…z199 were refused on the way";
}

TEST(PhotoFolder, AFolderOfAHundredThousandFilesIsListed)
{
    const QString folder = testenv::freshFolder(u"huge"_s);
    // Odd numbers become pictures, which makes 50,000 of them among the text files. The 500th odd
    // number is 999, hence the last name expected below.
    for (int n = 0; n < 100000; ++n)
        ASSERT_TRUE(touch(folder + u'/' + QString::number(n) + (n % 2 ? u".jpg"_s : u".txt"_s)));
    const QStringList listed = PhotoFolder::contents(folder);
    ASSERT_EQ(listed.size(), PhotoFolder::maxFiles);
    EXPECT_EQ(names(listed).first(), u"1.jpg"_s);
    EXPECT_EQ(names(listed).last(), u"999.jpg"_s);
    // Removed at once so that the hundred thousand files don't stay on disk for the tests that
    // follow.
    QDir(folder).removeRecursively();
}

TEST(PhotoFolder, ThumbnailSizeCoversTheSquareWithoutEnlarging)
{
    // The result is the longer side in pixels, chosen so that the shorter side covers the
    // requested square: 4000 × 3000 at 300 gives 300 × 4000 / 3000 = 400. It stops at the
    // picture's own longer side, then is held between 64 and 4096, so 20000 × 1000 would need 6000
    // and gets 4096. With an unknown size or a zero side the request itself is used.
    const struct {
        const char *name;
        std::optional<QSizeF> size;
        double pixels;
        int expected;
    } cases[] = {
        {"landscape", QSizeF(4000, 3000), 300, 400},
        {"portraitGivesTheSame", QSizeF(3000, 4000), 300, 400},
        {"neverEnlarged", QSizeF(200, 100), 300, 200},
        {"longSideCapped", QSizeF(20000, 1000), 300, 4096},
        {"sizeUnknown", std::nullopt, 300, 300},
        {"unknownStillCapped", std::nullopt, 10000, 4096},
        {"atLeastSixtyFour", QSizeF(4000, 3000), 10, 64},
        {"zeroSide", QSizeF(0, 3000), 300.4, 300},
        {"halfAwayFromZero", QSizeF(200, 200), 100.5, 101},
        {"notANumber", QSizeF(4000, 3000), std::nan(""), 64},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PhotoFolder::thumbnailPixelSize(c.size, c.pixels), c.expected) << c.name;
    // A default QSize is −1 × −1 and counts as unknown, while a zero side is still a known size
    // and is passed on.
    EXPECT_EQ(PhotoFolder::pixelSize(QSize()), std::nullopt);
    EXPECT_EQ(PhotoFolder::pixelSize(QSize(0, 7)), QSizeF(0, 7));
}

TEST(PhotoFolder, ThumbnailsStandUprightAndBadFilesGiveNone)
{
    const QString folder = testenv::freshFolder(u"thumbs"_s);
    // Stored 400 × 600 with a dark block at its top-left; orientation 6 turns it a quarter
    // clockwise, so it is seen 600 × 400 with the block at the top-right.
    QImage stored(400, 600, QImage::Format_Grayscale8);
    // White, with black over the first 100 columns of the first 150 rows. Grayscale8 holds one
    // byte per pixel, so memset can write the pixels directly.
    stored.fill(255);
    for (int y = 0; y < 150; ++y)
        memset(stored.scanLine(y), 0, 100);
    const QByteArray jpeg = imagefixture::encoded(stored, "jpeg", 80);
    ASSERT_TRUE(testenv::writeFile(folder + u"/turned.jpg"_s, imagefixture::withOrientation(jpeg, 6)));
    // The upright 600 × 400 picture shrinks to a quarter, 150 × 100. The block, now 150 wide and
    // 100 high, lands at about x 112 to 150 and y 0 to 25, so (140, 5) lies inside it and (5, 5)
    // far outside. The limits of 60 and 200 leave room for JPEG loss and scaling.
    const std::optional<QImage> turned = PhotoFolder::thumbnail(folder + u"/turned.jpg"_s, 100);
    ASSERT_TRUE(turned.has_value());
    EXPECT_EQ(turned->size(), QSize(150, 100)) << "the shorter side covers 100 pixels";
    EXPECT_LT(qGray(turned->pixel(140, 5)), 60) << "the block is at the top-right";
    EXPECT_GT(qGray(turned->pixel(5, 5)), 200);

    ASSERT_TRUE(testenv::writeFile(folder + u"/small.png"_s, imagefixture::encoded(imagefixture::flatPicture(40, 30), "png")));
    const std::optional<QImage> small = PhotoFolder::thumbnail(folder + u"/small.png"_s, 300);
    ASSERT_TRUE(small.has_value());
    EXPECT_EQ(small->size(), QSize(40, 30)) << "never enlarged";

    ASSERT_TRUE(testenv::writeFile(folder + u"/corrupt.jpg"_s, jpeg.left(20)));
    ASSERT_TRUE(testenv::writeFile(folder + u"/words.jpg"_s, "not a picture"));
    ASSERT_TRUE(testenv::writeFile(folder + u"/bomb.png"_s, imagefixture::pngClaiming(30000, 30000)));
    // Opening a pipe for reading normally blocks until a writer appears, and none ever does here.
    // A thumbnail call that simply opened it would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder + u"/a.jpg"_s).constData(), 0600), 0);
    ASSERT_TRUE(QDir().mkpath(folder + u"/holiday.jpg"_s));
    for (const char *name : {"corrupt.jpg", "words.jpg", "bomb.png", "a.jpg", "holiday.jpg", "missing.jpg"})
        EXPECT_FALSE(PhotoFolder::thumbnail(folder + u'/' + QLatin1StringView(name), 300).has_value()) << name;
}

TEST(PhotoFolder, BookmarkFindsARenamedFolderAndGarbageFindsNothing)
{
    const QString parent = testenv::freshFolder(u"marks"_s);
    ASSERT_TRUE(QDir().mkpath(parent + u"/Summer"_s));
    // The mark is taken while the folder still has its first name and is never renewed, so the
    // later lookups show what the stored bytes alone can find.
    const std::optional<QByteArray> mark = PhotoFolder::bookmark(parent + u"/Summer"_s);
    ASSERT_TRUE(mark.has_value());
    EXPECT_EQ(PhotoFolder::resolve(*mark), (PhotoFolder::Resolved{.path = parent + u"/Summer"_s, .scoped = false}));

    ASSERT_TRUE(QDir(parent).rename(u"Summer"_s, u"Summer 2024"_s));
    EXPECT_EQ(PhotoFolder::resolve(*mark), (PhotoFolder::Resolved{.path = parent + u"/Summer 2024"_s, .scoped = false}));

    // Once the folder is gone the same mark must give nothing, rather than the last path it
    // resolved to.
    ASSERT_TRUE(QDir(parent + u"/Summer 2024"_s).removeRecursively());
    EXPECT_FALSE(PhotoFolder::resolve(*mark).has_value());
    EXPECT_FALSE(PhotoFolder::resolve("garbage").has_value());
    EXPECT_FALSE(PhotoFolder::resolve(QByteArray()).has_value());
    EXPECT_FALSE(PhotoFolder::bookmark(parent + u"/missing"_s).has_value());
}
