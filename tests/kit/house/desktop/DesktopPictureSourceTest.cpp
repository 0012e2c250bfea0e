/*
 * Checks the desktop picture at two levels: static calls that decide whether a path may be read
 * and turn a file into a thumbnail, and a source object that asks the desktop for its picture and
 * keeps the result. The static tests write real files below a test folder that stands for the
 * user's home. The object tests hand the source a fake desktop, keep a reference to it and play
 * its reply by hand, so a load runs from load() through answer() to the loaded signal. That signal
 * may arrive later through the event loop, so a spy waits for it.
 */
#include "kit/house/desktop/DesktopPictureSource.h"

#include "platform/fake/FakeDesktopBackground.h"
#include "tests/core/capture/ImageFixtures.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QSignalSpy>

#include <sys/stat.h>

using kit::DesktopPictureSource;
using namespace Qt::StringLiterals;

namespace {

QByteArray jpeg(const QImage &image)
{
    return imagefixture::encoded(image, "jpeg", 60);
}

// fromLocalFile adds the file scheme and copes with the space in a name such as Pictures Archive;
// a bare path put into QUrl would have no scheme.
QUrl fileUrl(const QString &path)
{
    return QUrl::fromLocalFile(path);
}

} // namespace

TEST(DesktopPictureSource, PicturesInTheHomeFoldersPrivateFoldersAreNotRead)
{
    const QString home = u"/home/ann"_s;
    // The false rows are near misses: a longer folder name, another letter case, the parent of a
    // guarded folder, and a home whose name merely begins with /home/ann. A plain text prefix test
    // would get the first and the last of these wrong.
    const struct {
        QString path;
        bool guarded;
    } cases[] = {
        {u"/home/ann/Pictures/sea.jpg"_s, true},
        {u"/home/ann/Desktop/sea.jpg"_s, true},
        {u"/home/ann/Documents/deep/er/sea.jpg"_s, true},
        {u"/home/ann/Downloads/sea.jpg"_s, true},
        {u"/home/ann/Library/Mobile Documents/sea.jpg"_s, true},
        {u"/home/ann/Pictures Archive/sea.jpg"_s, false},
        {u"/home/ann/pictures/sea.jpg"_s, false},
        {u"/home/ann/Wallpapers/sea.jpg"_s, false},
        {u"/home/ann/Library/sea.jpg"_s, false},
        {u"/usr/share/backgrounds/sea.jpg"_s, false},
        {u"/home/annie/Pictures/sea.jpg"_s, false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(DesktopPictureSource::guarded(c.path, home), c.guarded) << c.path.toStdString();
        // A trailing slash on the home folder must not change the answer.
        EXPECT_EQ(DesktopPictureSource::guarded(c.path, u"/home/ann/"_s), c.guarded) << c.path.toStdString();
    }
}

TEST(DesktopPictureSource, ALargePictureBecomesAThumbnailTurnedByItsOrientation)
{
    const QString home = testenv::freshFolder(u"picture-home"_s);
    // Stored upright 4000 × 6000 with a dark block at its top-left corner; orientation 6 turns
    // it a quarter clockwise, so it is seen 6000 × 4000 with the block at the top-right.
    QImage stored(4000, 6000, QImage::Format_Grayscale8);
    stored.fill(255);
    // Grayscale8 holds one byte per pixel, so 1000 zero bytes blacken the first 1000 pixels of a
    // row.
    for (int y = 0; y < 1500; ++y)
        memset(stored.scanLine(y), 0, 1000);
    const QString path = home + u"/Wallpapers/turned.jpg"_s;
    ASSERT_TRUE(testenv::writeFile(path, imagefixture::withOrientation(jpeg(stored), 6)));
    stored = {};

    const std::optional<QImage> picture = DesktopPictureSource::thumbnail(fileUrl(path), home);
    ASSERT_TRUE(picture.has_value());
    // The longer side shrinks from 6000 to 1600, so 4000 becomes 1066.7 and rounds to 1067. The
    // block, 1500 × 1000 once turned, then covers x from 1200 to 1600 and y from 0 to about 267.
    EXPECT_EQ(picture->size(), QSize(1600, 1067));
    // Limits instead of exact greys, because JPEG and scaling can shift the values a little.
    EXPECT_LT(qGray(picture->pixel(1500, 100)), 60) << "the block is at the top-right";
    EXPECT_GT(qGray(picture->pixel(100, 100)), 200);

    // The same file in a guarded folder, and one in a folder only named like one.
    QDir().mkpath(home + u"/Pictures"_s);
    QDir().mkpath(home + u"/Pictures Archive"_s);
    ASSERT_TRUE(QFile::copy(path, home + u"/Pictures/turned.jpg"_s));
    ASSERT_TRUE(QFile::copy(path, home + u"/Pictures Archive/turned.jpg"_s));
    EXPECT_FALSE(DesktopPictureSource::thumbnail(fileUrl(home + u"/Pictures/turned.jpg"_s), home));
    // The text of this path begins in Wallpapers, so the dots have to be resolved before the
    // folder is judged.
    EXPECT_FALSE(DesktopPictureSource::thumbnail(fileUrl(home + u"/Wallpapers/../Pictures/turned.jpg"_s), home));
    EXPECT_TRUE(DesktopPictureSource::thumbnail(fileUrl(home + u"/Pictures Archive/turned.jpg"_s), home));
}

TEST(DesktopPictureSource, BadPicturesGiveNoneWithoutBlocking)
{
    const QString home = testenv::freshFolder(u"picture-home"_s);
    const QString folder = home + u"/Wallpapers"_s;
    QImage small(800, 600, QImage::Format_RGB32);
    small.fill(Qt::darkCyan);
    const QByteArray whole = jpeg(small);
    ASSERT_TRUE(testenv::writeFile(folder + u"/small.jpg"_s, whole));
    ASSERT_TRUE(testenv::writeFile(folder + u"/truncated.jpg"_s, whole.left(whole.size() / 3)));
    // At four bytes a pixel, 40000 × 40000 would need 6.4 GB.
    ASSERT_TRUE(testenv::writeFile(folder + u"/bomb.png"_s, imagefixture::pngClaiming(40000, 40000)));
    ASSERT_TRUE(testenv::writeFile(folder + u"/words.jpg"_s, "not a picture"));
    // An ordinary open of a pipe for reading blocks until a writer appears, and none ever does
    // here: a thumbnail call that opened it that way would hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder + u"/pipe.jpg"_s).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(folder + u"/small.jpg"_s, folder + u"/link.jpg"_s));
    QDir().mkpath(home + u"/Pictures"_s);
    ASSERT_TRUE(QFile::copy(folder + u"/small.jpg"_s, home + u"/Pictures/small.jpg"_s));
    // The link sits in an open folder and its target in a guarded one, so judging the link's own
    // path is not enough.
    ASSERT_TRUE(QFile::link(home + u"/Pictures/small.jpg"_s, folder + u"/private.jpg"_s));
    ASSERT_TRUE(QFile::link(folder + u"/pipe.jpg"_s, folder + u"/pipe-link.jpg"_s));

    const std::optional<QImage> fine = DesktopPictureSource::thumbnail(fileUrl(folder + u"/small.jpg"_s), home);
    ASSERT_TRUE(fine.has_value());
    EXPECT_EQ(fine->size(), QSize(800, 600)) << "a picture smaller than a thumbnail is kept as it is";
    EXPECT_TRUE(DesktopPictureSource::thumbnail(fileUrl(folder + u"/link.jpg"_s), home).has_value());

    const struct {
        const char *name;
        QUrl url;
    } cases[] = {
        {"web address", QUrl(u"https://example.com/sea.jpg"_s)},
        {"no address", QUrl()},
        {"missing file", fileUrl(folder + u"/missing.jpg"_s)},
        {"over the allocation limit", fileUrl(folder + u"/bomb.png"_s)},
        {"not a picture", fileUrl(folder + u"/words.jpg"_s)},
        {"a pipe", fileUrl(folder + u"/pipe.jpg"_s)},
        {"a folder", fileUrl(folder)},
        {"a link into a guarded folder", fileUrl(folder + u"/private.jpg"_s)},
        {"a link to a pipe", fileUrl(folder + u"/pipe-link.jpg"_s)},
    };
    for (const auto &c : cases)
        EXPECT_FALSE(DesktopPictureSource::thumbnail(c.url, home).has_value()) << c.name;
    // Whatever a cut-off file decodes to, it is read to its end and gives at most a thumbnail.
    const std::optional<QImage> cut = DesktopPictureSource::thumbnail(fileUrl(folder + u"/truncated.jpg"_s), home);
    if (cut) {
        EXPECT_LE(std::max(cut->width(), cut->height()), DesktopPictureSource::maxPixelSize);
    }
}

TEST(DesktopPictureSource, LoadsOnceForItsWholeLife)
{
    const QString home = testenv::freshFolder(u"picture-home"_s);
    QImage first(320, 200, QImage::Format_RGB32);
    first.fill(Qt::red);
    ASSERT_TRUE(testenv::writeFile(home + u"/first.jpg"_s, jpeg(first)));
    int reads = 0;
    auto background = std::make_unique<platform::FakeDesktopBackground>(&reads);
    // Taken before the move, because the unique_ptr is empty afterwards while the object itself
    // lives on in the source.
    platform::FakeDesktopBackground &desktop = *background;
    int dawnAsks = 0;
    DesktopPictureSource source(std::move(background), home, [&dawnAsks] {
        ++dawnAsks;
        return QImage(256, 166, QImage::Format_RGB32);
    });
    QSignalSpy loaded(&source, &DesktopPictureSource::loaded);

    EXPECT_EQ(source.loadCount(), 0);
    EXPECT_EQ(reads, 0) << "nothing is asked before something wants the picture";
    // Asked twice, the provider runs once: the source keeps the dawn picture.
    EXPECT_EQ(source.dawn().size(), QSize(256, 166));
    EXPECT_EQ(source.dawn().size(), QSize(256, 166));
    EXPECT_EQ(dawnAsks, 1);

    source.load();
    // The second call comes while the first is still unanswered and must not start another read;
    // the counts at the end of the test show it.
    source.load();
    EXPECT_EQ(source.state(), DesktopPictureSource::State::loading);
    desktop.answer(fileUrl(home + u"/first.jpg"_s));
    // wait() looks for a signal that comes after it is called, so this also requires that answer()
    // does not emit loaded before it returns.
    ASSERT_TRUE(loaded.wait(10000));
    EXPECT_EQ(source.state(), DesktopPictureSource::State::loaded);
    EXPECT_EQ(source.picture().size(), QSize(320, 200));

    // A later change of picture is not followed, and asking again reads nothing.
    desktop.answer(fileUrl(home + u"/other.jpg"_s));
    source.load();
    // Gives a wrongly queued signal the chance to arrive before the counts are read.
    QCoreApplication::processEvents();
    EXPECT_EQ(loaded.count(), 1);
    EXPECT_EQ(source.picture().size(), QSize(320, 200));
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(source.loadCount(), 1);
}

TEST(DesktopPictureSource, NoPictureIsNoneForGood)
{
    const struct {
        const char *name;
        std::optional<QUrl> answer;
    } cases[] = {
        {"the desktop has none", std::nullopt},
        {"not a file", QUrl(u"https://example.com/sea.jpg"_s)},
        {"missing file", QUrl::fromLocalFile(u"/nonexistent/sea.jpg"_s)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto background = std::make_unique<platform::FakeDesktopBackground>();
        platform::FakeDesktopBackground &desktop = *background;
        DesktopPictureSource source(std::move(background), testenv::home(), {});
        QSignalSpy loaded(&source, &DesktopPictureSource::loaded);
        source.load();
        desktop.answer(c.answer);
        // The signal may already have come inside load() or answer(), and wait() alone would then
        // time out, so the count is looked at first.
        ASSERT_TRUE(loaded.count() == 1 || loaded.wait(10000));
        EXPECT_TRUE(source.picture().isNull());
        EXPECT_TRUE(source.dawn().isNull()) << "no dawn provider";
    }
}
