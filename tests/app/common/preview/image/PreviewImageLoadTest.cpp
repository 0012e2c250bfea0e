/*
 * Checks how the picture of an image copy is loaded: show() puts up the stored thumbnail, a reader
 * fetches the full bytes, a worker decodes them, and the sharp picture takes the thumbnail's
 * place. HeldReads plays the reader, so a test decides when and in which order the answers arrive.
 * As decoding runs on a worker, a result is awaited with waitFor, while a result that must not
 * come is given a short fixed wait. The last test takes the same path over a real engine.
 */
#include "app/common/preview/image/PreviewImageLoad.h"
#include "app/common/pictures/ThumbnailCache.h"

#include "tests/app/common/pictures/FakeThumbnailSource.h"
#include "tests/core/capture/EngineRig.h"
#include "tests/core/capture/ImageFixtures.h"
#include "tests/support/CaseName.h"
#include "tests/support/TestIds.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <vector>

using namespace Qt::StringLiterals;
using namespace vavi;
using app::PreviewImageLoad;
using Scroll = VaviImageFit::Scroll;

namespace {

QUuid idOf(int n) { return testenv::randomShapedIdOf(n); }

// Holds just the recorded size and no picture bytes, so the size laid out can differ from that of
// the picture a test supplies.
VaviItem imageCopy(int n, double width, double height)
{
    VaviItem item;
    item.id = idOf(n);
    item.kind = VaviKind::image;
    item.image = VaviImageInfo{.type = u"public.png"_s, .width = width, .height = height};
    return item;
}

// Full pictures the test answers by hand, in any order, as a slow store would; an answer for a
// context that is gone is dropped, as the engine drops it.
class HeldReads {
public:
    // The returned function keeps a pointer to this object, which must therefore outlive each load
    // that uses it.
    PreviewImageLoad::ReadImage reader()
    {
        return [this](const QUuid &id, QObject *context, PreviewImageLoad::Done done) {
            m_reads.push_back({id, context, std::move(done)});
        };
    }

    void answer(const QUuid &id, std::optional<QByteArray> bytes)
    {
        for (auto it = m_reads.begin(); it != m_reads.end(); ++it) {
            if (it->id != id)
                continue;
            // Taken out of the list before it is answered: `done` may lead to another read, and
            // the push_back for that would make the iterator invalid.
            Read read = std::move(*it);
            m_reads.erase(it);
            // The QPointer turns null when the context is destroyed; the read is then used up
            // without an answer.
            if (read.context)
                read.done(std::move(bytes));
            return;
        }
        // Fails the test if no read with this id is waiting, for example when show() never asked
        // for one or it was already answered.
        ADD_FAILURE() << "no read of " << id.toString().toStdString();
    }

    std::size_t waiting() const { return m_reads.size(); }

private:
    struct Read {
        QUuid id;
        QPointer<QObject> context;
        PreviewImageLoad::Done done;
    };
    std::vector<Read> m_reads;
};

// `picture` is in pixels and `size` in the units of the view; `scale` is the number of pixels to
// one such unit.
struct LayoutCase {
    const char *name;
    QSizeF picture;
    QSizeF offered;
    double scale;
    QSizeF size;
    std::optional<Scroll> scroll;
};

class ImagePreviewLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(ImagePreviewLayoutTest, ThePictureFitsTheBoxAboveTheShadowOrScrolls)
{
    const LayoutCase &c = GetParam();
    const VaviImageFit::Layout layout = PreviewImageLoad::layoutIn(c.picture, c.offered, c.scale);
    EXPECT_NEAR(layout.size.width(), c.size.width(), 1e-9);
    EXPECT_NEAR(layout.size.height(), c.size.height(), 1e-9);
    EXPECT_EQ(layout.scroll, c.scroll);
}

// The box is the offered height less 8, so 308 leaves 300. For "wideFits", 1000 × 500 at scale 2
// is 500 × 250, which shrinks to 400 × 200 to fit 400 × 300. The long screenshot has an aspect of
// 0.125 against the box's 1.33, more than four times apart, so it fills the width and scrolls:
// 8000 × 400 / 1000 = 3200.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImagePreviewLayoutTest,
    ::testing::Values(
        LayoutCase{"wideFits", {1000, 500}, {400, 308}, 2, {400, 200}, std::nullopt},
        LayoutCase{"smallIsNotEnlarged", {200, 100}, {400, 308}, 2, {100, 50}, std::nullopt},
        LayoutCase{"longScreenshotScrollsDown", {1000, 8000}, {400, 308}, 2, {400, 3200}, Scroll::vertical},
        LayoutCase{"bannerScrollsAcross", {6000, 300}, {400, 308}, 1, {6000, 300}, Scroll::horizontal},
        LayoutCase{"scaleBelowOneCountsAsOne", {2000, 1000}, {400, 308}, 0.5, {400, 200}, std::nullopt},
        LayoutCase{"scaleNotANumberCountsAsOne", {2000, 1000}, {400, 308}, std::nan(""), {400, 200}, std::nullopt},
        // Box 400 × 100 (aspect 4) and a square picture: exactly four apart, so it fits.
        LayoutCase{"exactlyFourApartFits", {1000, 1000}, {400, 108}, 1, {100, 100}, std::nullopt},
        LayoutCase{"offeredHeightOfEightShowsNothing", {1000, 500}, {400, 8}, 1, {0, 0}, std::nullopt},
        LayoutCase{"offeredHeightBelowEightShowsNothing", {1000, 500}, {400, 3}, 1, {0, 0}, std::nullopt},
        LayoutCase{"noPictureShowsNothing", {0, 0}, {400, 308}, 1, {0, 0}, std::nullopt},
        LayoutCase{"recordedSizeNotANumber", {std::nan(""), 300}, {400, 308}, 1, {0, 0}, std::nullopt}), testenv::caseName);

class PreviewImageLoadTest : public ::testing::Test {
protected:
    std::unique_ptr<PreviewImageLoad> makeLoad(PreviewImageLoad::ReadImage reader)
    {
        // The load uses the fixture's cache and decoder, so it has to be destroyed before them; as
        // a local in each test it is.
        return std::make_unique<PreviewImageLoad>(thumbnails, std::move(reader), decoder);
    }

    // Decoding a picture of 12 million pixels under the address checker took over 10 s beside
    // a full parallel test run on a busy machine; the wait ends as soon as the condition holds.
    static bool waitFor(const std::function<bool()> &condition) { return QTest::qWaitFor(condition, 60000); }
    // A picture must already be up, since image() is dereferenced without a check. The test
    // pictures have one flat colour, so the centre pixel tells which of them is shown.
    static QColor centreOf(const PreviewImageLoad &load)
    {
        const QImage image = *load.image();
        return image.pixelColor(image.width() / 2, image.height() / 2);
    }

    // Comes before the cache, which is given a reference to it.
    FakeThumbnailSource source;
    app::ThumbnailCache thumbnails{source};
    kit::Worker decoder{u"PreviewImageLoadTest"_s, kit::Worker::drop, QThread::LowPriority};
    HeldReads reads;
};

TEST_F(PreviewImageLoadTest, TheThumbnailShowsFirstAtTheFullPicturesSizeAndTheSharpPictureReplacesIt)
{
    const VaviItem copy = imageCopy(1, 4000, 3000);
    // Thumbnail and full picture differ in colour, so the test can tell which of the two is up.
    source.stored.insert(copy.id, encodedPicture(QSize(320, 240), Qt::red));
    auto load = makeLoad(reads.reader());
    EXPECT_EQ(load->picture(), QVariant());
    EXPECT_EQ(load->pictureSize(), QSizeF(0, 0));

    load->show(copy);
    ASSERT_TRUE(waitFor([&] { return load->image().has_value(); }));
    EXPECT_EQ(load->image()->size(), QSize(320, 240));
    // The layout takes the size recorded with the copy, not the thumbnail's 320 × 240, so nothing
    // moves when the sharp picture arrives.
    EXPECT_EQ(load->pictureSize(), QSizeF(4000, 3000));

    // The longer side is brought from 4000 to 3000, a factor of 0.75, which makes 3000 into 2250.
    reads.answer(copy.id, encodedPicture(QSize(4000, 3000), Qt::blue));
    ASSERT_TRUE(waitFor([&] { return centreOf(*load) == QColor(Qt::blue); }));
    EXPECT_EQ(load->image()->size(), QSize(3000, 2250)); // bounded to 3000 on the longer side
    EXPECT_EQ(load->pictureSize(), QSizeF(4000, 3000)); // and laid out as before
}

TEST_F(PreviewImageLoadTest, AnAlreadyDecodedThumbnailIsUpOnTheCallersTurn)
{
    const VaviItem copy = imageCopy(2, 800, 600);
    source.stored.insert(copy.id, encodedPicture(QSize(32, 24), Qt::red));
    bool decoded = false;
    // Has the thumbnail decoded into the cache before there is a load. The cache itself is the
    // context, so the request cannot outlive it.
    thumbnails.request(copy.id, &thumbnails, [&](auto) { decoded = true; });
    ASSERT_TRUE(waitFor([&] { return decoded; }));

    auto load = makeLoad(reads.reader());
    // Attached before show(), as the one change is expected during that call.
    QSignalSpy changes(load.get(), &PreviewImageLoad::pictureChanged);
    load->show(copy);
    // There is no wait before this check: the picture has to be up when show() returns.
    ASSERT_TRUE(load->image());
    EXPECT_EQ(centreOf(*load), QColor(Qt::red));
    EXPECT_EQ(changes.count(), 1);

    // The same copy again starts no second load.
    load->show(copy);
    EXPECT_EQ(reads.waiting(), 1u);
}

TEST_F(PreviewImageLoadTest, ASlowReadOvertakenByAnotherCopyNeverLands)
{
    const VaviItem a = imageCopy(3, 400, 300);
    const VaviItem b = imageCopy(4, 400, 300);
    auto load = makeLoad(reads.reader());
    load->show(a);
    load->show(b);
    // No thumbnail is stored for either copy, so a picture that appears must come from a read. A's
    // read is still held.
    reads.answer(b.id, encodedPicture(QSize(40, 30), Qt::green));
    ASSERT_TRUE(waitFor([&] { return load->image().has_value(); }));
    EXPECT_EQ(centreOf(*load), QColor(Qt::green));

    // A's answer comes last, and changes nothing.
    QSignalSpy changes(load.get(), &PreviewImageLoad::pictureChanged);
    reads.answer(a.id, encodedPicture(QSize(40, 30), Qt::red));
    // Long enough for a decode of A, had one been started, to finish and show itself.
    QTest::qWait(200);
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(centreOf(*load), QColor(Qt::green));
}

TEST_F(PreviewImageLoadTest, ADecodeStillRunningForThePreviousCopyIsDropped)
{
    // A reader that answers at once, so A's decode is on the worker when B is shown.
    const VaviItem a = imageCopy(5, 3000, 3000);
    const VaviItem b = imageCopy(6, 40, 30);
    // A's picture has 9 million pixels and B's 1200, so A's decode takes far longer.
    const QByteArray big = imagefixture::encoded(imagefixture::flatPicture(3000, 3000), "png");
    const QByteArray small = encodedPicture(QSize(40, 30), Qt::green);
    // `done` is called inside show(), so A's bytes are handed on before B is asked for.
    auto load = makeLoad([&](const QUuid &id, QObject *, PreviewImageLoad::Done done) {
        done(id == a.id ? big : small);
    });
    load->show(a);
    load->show(b);
    ASSERT_TRUE(waitFor([&] { return load->image().has_value(); }));
    // B is up; this gives A's decode time to end, after which B's size must still stand.
    QTest::qWait(300);
    EXPECT_EQ(load->image()->size(), QSize(40, 30));
}

TEST_F(PreviewImageLoadTest, APictureThatCannotBeDecodedLeavesTheThumbnail)
{
    struct Case {
        const char *name;
        std::optional<QByteArray> bytes;
    };
    // The bytes are no picture, a picture cut off after 60 bytes, a header that claims 40000 ×
    // 40000 (6.4 GB at four bytes a pixel), empty, or not there at all. The outcome must be the
    // same for each.
    const std::vector<Case> cases{
        {"garbage", QByteArray("this is no picture")},
        {"truncated", encodedPicture(QSize(400, 300), Qt::blue).left(60)},
        {"bomb", imagefixture::pngClaiming(40000, 40000)},
        {"empty", QByteArray()},
        {"missing", std::nullopt},
    };
    int n = 10;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new id for each round, because the rounds share one thumbnail cache.
        const VaviItem copy = imageCopy(++n, 400, 300);
        source.stored.insert(copy.id, encodedPicture(QSize(32, 24), Qt::red));
        auto load = makeLoad(reads.reader());
        load->show(copy);
        ASSERT_TRUE(waitFor([&] { return load->image().has_value(); }));
        reads.answer(copy.id, c.bytes);
        QTest::qWait(150);
        ASSERT_TRUE(load->image());
        EXPECT_EQ(load->image()->size(), QSize(32, 24));
    }
}

// A picture whose decoded form would pass the limit (a 20000 × 20000 PNG of 1.2 MB that would
// take 1.6 GB) is never decoded; with no thumbnail the load says it is too large, which a
// picture that is merely broken does not.
TEST_F(PreviewImageLoadTest, APictureTooLargeToDecodeIsSaidToBeSo)
{
    struct Case {
        const char *name;
        QByteArray bytes;
        bool tooLarge;
    };
    const std::vector<Case> cases{
        {"20000 by 20000", imagefixture::pngClaiming(20000, 20000), true},
        {"garbage", QByteArray("this is no picture"), false},
        {"truncated", encodedPicture(QSize(400, 300), Qt::blue).left(60), false},
    };
    int n = 80;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const VaviItem copy = imageCopy(++n, 20000, 20000);
        auto load = makeLoad(reads.reader());
        load->show(copy);
        reads.answer(copy.id, c.bytes);
        // The large picture is reported by a change that can be waited for. A broken one reports
        // nothing here, so it gets a fixed time instead.
        if (c.tooLarge)
            EXPECT_TRUE(waitFor([&] { return load->isTooLarge(); }));
        else
            QTest::qWait(300); // the decode has failed by now
        EXPECT_EQ(load->isTooLarge(), c.tooLarge);
        EXPECT_FALSE(load->image());
    }
}

TEST_F(PreviewImageLoadTest, NoThumbnailAndNoPictureLeaveTheViewClear)
{
    const VaviItem copy = imageCopy(30, 400, 300);
    auto load = makeLoad(reads.reader());
    load->show(copy);
    reads.answer(copy.id, std::nullopt);
    QTest::qWait(100);
    EXPECT_FALSE(load->image());
    // The copy records 400 × 300, but without a picture there is nothing to lay out and the size
    // stays zero.
    EXPECT_EQ(load->pictureSize(), QSizeF(0, 0));
}

TEST_F(PreviewImageLoadTest, AnUnusableRecordedSizeLaysThePictureOutAtItsOwnSize)
{
    int n = 50;
    // The height of 300 is usable, yet one bad side spoils the whole recorded size, so the
    // thumbnail's own 64 × 48 counts.
    for (const double side : {std::nan(""), 0.0, -3.0}) {
        SCOPED_TRACE(side);
        const VaviItem copy = imageCopy(++n, side, 300);
        source.stored.insert(copy.id, encodedPicture(QSize(64, 48), Qt::red));
        auto load = makeLoad(reads.reader());
        load->show(copy);
        ASSERT_TRUE(waitFor([&] { return load->image().has_value(); }));
        EXPECT_EQ(load->pictureSize(), QSizeF(64, 48));
    }
}

TEST_F(PreviewImageLoadTest, ShowingAnotherCopyTakesThePreviousPictureDownAtOnce)
{
    const VaviItem a = imageCopy(31, 40, 30);
    const VaviItem b = imageCopy(32, 40, 30);
    auto load = makeLoad(reads.reader());
    load->show(a);
    reads.answer(a.id, encodedPicture(QSize(40, 30), Qt::red));
    ASSERT_TRUE(waitFor([&] { return load->image().has_value(); }));
    load->show(b);
    // Checked without a wait. B has no thumbnail and its read is still held, so A's picture would
    // otherwise stand under B's name.
    EXPECT_FALSE(load->image());
}

TEST_F(PreviewImageLoadTest, APreviewDroppedDuringADecodeIsNeitherWaitedForNorAnswered)
{
    const QByteArray big = imagefixture::encoded(imagefixture::flatPicture(2500, 2500), "png");
    for (int i = 0; i < 5; ++i) {
        // `done` runs during show(), and the load is destroyed at the end of the round, possibly
        // with its decode still running. There is nothing to expect afterwards: the test holds if
        // the late results do no harm.
        auto load = makeLoad([&](const QUuid &, QObject *, PreviewImageLoad::Done done) { done(big); });
        load->show(imageCopy(40 + i, 2500, 2500));
    }
    // The decodes in hand finish on the worker and find nobody to answer.
    QTest::qWait(200);
}

// The full pictures of a real engine over a sealed store.
TEST(PreviewImageLoadEngineTest, PicturesComeFromTheSealedStoreUpright)
{
    enginetest::Rig rig(enginetest::WithStore::yes);
    ASSERT_TRUE(rig.open());
    rig.engine->setScheduleSave([](std::function<void()> save) { save(); });
    // Holds no thumbnails, so a picture that appears must have come through the engine's reader.
    FakeThumbnailSource source;
    app::ThumbnailCache thumbnails{source};
    kit::Worker decoder{u"PreviewImageLoadEngineTest"_s, kit::Worker::drop, QThread::LowPriority};
    PreviewImageLoad load(thumbnails, PreviewImageLoad::engineReader(*rig.engine), decoder);

    struct Case {
        const char *name;
        QString type;
        QByteArray bytes;
        QSize shown;
    };
    // Wider than it is tall, so a quarter turn shows in the size: 60 × 20 becomes 20 × 60.
    const QByteArray jpeg = imagefixture::encoded(imagefixture::noisyPicture(60, 20), "jpeg", 90);
    const std::vector<Case> cases{
        {"png", u"public.png"_s, imagefixture::encoded(imagefixture::flatPicture(48, 24), "png"), QSize(48, 24)},
        // Orientation 6: stored on its side, shown turned a quarter clockwise.
        {"rotatedJpeg", u"public.jpeg"_s, imagefixture::withOrientation(jpeg, 6), QSize(20, 60)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PasteboardSnapshot snapshot;
        snapshot.types = {c.type};
        snapshot.image = PasteboardSnapshot::Image{c.type, c.bytes};
        rig.copyAndTick(snapshot);
        rig.settle();
        const VaviItem copy = rig.engine->history().constFirst();
        ASSERT_EQ(copy.kind, VaviKind::image);
        load.show(copy);
        // One load serves both rounds, so the size is part of the condition and a picture from the
        // first round cannot satisfy the second.
        ASSERT_TRUE(enginetest::Rig::waitFor([&] { return load.image() && load.image()->size() == c.shown; }))
            << (load.image() ? load.image()->width() : -1);
    }
}

} // namespace
