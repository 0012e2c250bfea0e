/*
 * Loads the image preview's QML over a real load object and checks what it draws for thumbnails,
 * full pictures, pictures too large to decode and very long ones. A test usually stores an encoded
 * thumbnail in the fake source, calls show, waits until the load holds an image, and then reads
 * item geometry or pixels from a grabbed window. The full picture does not come by itself: show
 * parks the request and answerFull completes it, so the test decides when the thumbnail gives way
 * to the sharp picture.
 */
#include "app/common/preview/image/PreviewImageLoad.h"
#include "app/common/pictures/ThumbnailCache.h"

#include "tests/app/common/pictures/FakeThumbnailSource.h"
#include "tests/app/panel/PreviewViewTestSupport.h"
#include "tests/core/capture/ImageFixtures.h"
#include "tests/support/CaseName.h"

#include <QTest>

using namespace Qt::StringLiterals;
using app::PreviewImageLoad;
using vavi::VaviItem;
using vavi::VaviKind;

namespace {

// The number becomes the first field of the id, so different numbers give different ids. Width and
// height are only the recorded size; no picture of that size has to exist.
VaviItem imageCopy(int n, double width, double height)
{
    VaviItem item;
    item.id = QUuid(uint(n), 0, 0x4000, 0x80, 0, 0, 0, 0, 0, 0, 0);
    item.kind = VaviKind::image;
    item.image = vavi::VaviImageInfo{.type = u"public.png"_s, .width = width, .height = height};
    return item;
}

class PreviewImageViewTest : public previewtest::ViewTest {
protected:
    // The view over a load whose full pictures the test hands over through `full`.
    QQuickItem *show(const VaviItem &copy, QSizeF offered, double scale)
    {
        m_load = new PreviewImageLoad(
            thumbnails,
            [this](const QUuid &, QObject *context, PreviewImageLoad::Done done) {
                // The request is parked, not answered, which keeps the view on its thumbnail until
                // answerFull. A newer request overwrites the one held here.
                m_pending = {context, std::move(done)};
            },
            decoder, &owner);
        m_load->show(copy);
        QQuickItem *view = load(u"qrc:/Pellmar/Panel/PreviewImage.qml"_s,
                                {{u"load"_s, QVariant::fromValue(m_load)}, {u"displayScale"_s, scale}}, offered);
        return view;
    }

    void answerFull(const QByteArray &bytes)
    {
        // The QPointer is null when no picture was asked for or the asking object has been
        // destroyed, so done is not called then. A failed ASSERT leaves only this helper; the
        // calling test runs on.
        ASSERT_TRUE(m_pending.context);
        m_pending.done(bytes);
    }

    QImage grab()
    {
        settle();
        return window.grabWindow();
    }

    PreviewImageLoad &current() { return *m_load; }

    // The cache is built from source, so source has to be declared before it.
    FakeThumbnailSource source;
    app::ThumbnailCache thumbnails{source};
    kit::Worker decoder{u"PreviewImageViewTest"_s, kit::Worker::drop, QThread::LowPriority};

private:
    struct Pending {
        QPointer<QObject> context;
        PreviewImageLoad::Done done;
    };
    PreviewImageLoad *m_load = nullptr;
    Pending m_pending;
};

TEST_P(PreviewImageViewTest, TheThumbnailAndTheSharpPictureTakeTheSameRoomWithAShadowBelow)
{
    const VaviItem copy = imageCopy(1, 4000, 3000);
    // The thumbnail has the 4:3 shape of the recorded size, and red against the later blue tells
    // which picture is drawn.
    source.stored.insert(copy.id, encodedPicture(QSize(320, 240), Qt::red));
    QQuickItem *view = show(copy, {440, 480}, 1);
    ASSERT_TRUE(view);
    QQuickItem *picture = item(view, u"fittedPicture"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return current().image().has_value(); }, 5000));
    settle();
    ASSERT_TRUE(picture->isVisible());
    // 4000 × 3000 in the 440 × 472 box: 440 × 330, centred in the box at the view's top.
    const QRectF before = picture->mapRectToScene(QRectF(0, 0, picture->width(), picture->height()));
    // The free height is 472 - 330 = 142, half of it above the picture: 71. The other 20 in x and
    // y is where the view sits in the window.
    EXPECT_EQ(before, QRectF(20, 20 + 71, 440, 330));

    const QImage thumbnailShot = grab();
    EXPECT_EQ(thumbnailShot.pixelColor(before.center().toPoint()), QColor(Qt::red));
    // The shadow darkens the background under the picture, and the view's colour is left alone
    // well away from it.
    const QColor background(0x80, 0x80, 0x80);
    // The picture ends at y 91 + 330 = 421, so this pixel, at (240, 427), lies 6 points below it.
    const QColor underneath = thumbnailShot.pixelColor(int(before.center().x()), int(before.bottom()) + 6);
    EXPECT_LT(underneath.lightness(), background.lightness());
    // y 491 is the last row of the 472-high box, 70 points below the picture.
    EXPECT_EQ(thumbnailShot.pixelColor(240, 20 + 471), background);

    // The wait that follows asks for a decoded width of 3000, which the 320-wide thumbnail cannot
    // meet, so it ends only with the sharp picture.
    answerFull(encodedPicture(QSize(4000, 3000), Qt::blue));
    // The sharp picture is 12 million pixels, decoded under the address checker: beside a full
    // parallel test run on a busy machine that took over 10 s.
    ASSERT_TRUE(QTest::qWaitFor([&] { return current().image() && current().image()->width() == 3000; }, 60000));
    const QImage sharpShot = grab();
    const QRectF after = picture->mapRectToScene(QRectF(0, 0, picture->width(), picture->height()));
    EXPECT_EQ(after, before);
    EXPECT_EQ(sharpShot.pixelColor(after.center().toPoint()), QColor(Qt::blue));
    // This is the pixel probed before the swap, so equal colours mean the shadow did not change
    // with the picture.
    EXPECT_EQ(sharpShot.pixelColor(int(after.center().x()), int(after.bottom()) + 6), underneath);
}

// A 20000 × 20000 PNG is never decoded; with no thumbnail the view says it is too large to
// preview instead of drawing an empty box.
TEST_P(PreviewImageViewTest, APictureTooLargeToDecodeSaysSo)
{
    const VaviItem copy = imageCopy(9, 20000, 20000);
    QQuickItem *view = show(copy, {440, 480}, 1);
    ASSERT_TRUE(view);
    QQuickItem *said = item(view, u"tooLarge"_s);
    ASSERT_TRUE(said);
    EXPECT_FALSE(said->isVisible()) << "nothing is said before the picture was read";
    answerFull(imagefixture::pngClaiming(20000, 20000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return said->isVisible(); }, 10000));
    EXPECT_EQ(said->property("text").toString(), u"Too large to preview"_s);
    // An item of zero height still counts as visible, so the height is checked separately.
    EXPECT_GT(said->height(), 0);
}

TEST_P(PreviewImageViewTest, TallAndWidePicturesScrollAlongTheirLongSide)
{
    struct Case {
        const char *name;
        QSize recorded;
        double scale;
        QSizeF offered;
        QString shown; // which part is visible, or "" for none
        QSizeF size;
    };
    // Sizes are recorded pixels divided by the scale, then fitted into a box 8 points lower than
    // the offered height. The screenshot is 500 × 4000 points and shrinks to the width of 400,
    // giving 400 × 3200. The banner is exactly as high as its 300-point box and keeps its full
    // 6000. The third is 500 × 250 and fits whole at 400 × 200. An offered height of 8 leaves
    // nothing to draw in.
    const std::vector<Case> cases{
        {"longScreenshot", {1000, 8000}, 2, {400, 308}, u"verticalPicture"_s, {400, 3200}},
        {"banner", {6000, 300}, 1, {400, 308}, u"horizontalPicture"_s, {6000, 300}},
        {"fits", {1000, 500}, 2, {400, 308}, u"fittedPicture"_s, {400, 200}},
        {"noRoom", {1000, 500}, 2, {400, 8}, QString(), {0, 0}},
    };
    int n = 10;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh id for each case keeps an earlier case's thumbnail from being found.
        const VaviItem copy = imageCopy(++n, c.recorded.width(), c.recorded.height());
        // The thumbnail has a tenth of the recorded size, 600 × 30 for the banner, so the expected
        // sizes can only come from the recorded one.
        source.stored.insert(copy.id, encodedPicture(c.recorded / 10, Qt::green));
        QQuickItem *view = show(copy, c.offered, c.scale);
        ASSERT_TRUE(view);
        // The image must arrive in the noRoom case too; its hidden parts are then due to the lack
        // of room.
        ASSERT_TRUE(QTest::qWaitFor([&] { return current().image().has_value(); }, 5000));
        settle();
        for (const QString &part : {u"fittedPicture"_s, u"verticalPicture"_s, u"horizontalPicture"_s}) {
            QQuickItem *picture = item(view, part);
            ASSERT_TRUE(picture);
            EXPECT_EQ(picture->isVisible(), part == c.shown) << part.toStdString();
            if (part == c.shown) {
                EXPECT_EQ(picture->size(), c.size);
            }
        }
    }
}

TEST_P(PreviewImageViewTest, TheShadowMaySpillSixteenPointsAndNoFurther)
{
    // At scale 1 this picture exactly fills the 400 × 300 box, so its edges are the box's edges.
    const VaviItem copy = imageCopy(20, 400, 300);
    source.stored.insert(copy.id, encodedPicture(QSize(400, 300), Qt::red));
    QQuickItem *view = show(copy, {400, 308}, 1);
    ASSERT_TRUE(view);
    ASSERT_TRUE(QTest::qWaitFor([&] { return current().image().has_value(); }, 5000));
    QQuickItem *clip = item(view, u"clip"_s);
    ASSERT_TRUE(clip && clip->clip());
    // The view covers 400 × 308 from (20, 20). Grown by 16 on each side it starts at 4 and
    // measures 432 × 340.
    EXPECT_EQ(clip->mapRectToScene(QRectF(0, 0, clip->width(), clip->height())), QRectF(4, 4, 432, 340));

    const QImage shot = grab();
    const QColor background(0x80, 0x80, 0x80);
    // The box fills the view but for the 8 points under it, where the shadow lies; past the
    // grown edge, the window's colour.
    EXPECT_LT(shot.pixelColor(220, 20 + 300 + 6).lightness(), background.lightness());
    // The clip ends at y 344, and this pixel is 2 points past it, at 346.
    EXPECT_EQ(shot.pixelColor(220, 20 + 308 + 16 + 2), background);
}

// The TEST_P bodies get their parameter from here, so each runs once in light and once in dark.
INSTANTIATE_TEST_SUITE_P(Appearances, PreviewImageViewTest,
                         testing::Values(kit::HouseAppearancePreference::light, kit::HouseAppearancePreference::dark), testenv::caseName);

} // namespace
