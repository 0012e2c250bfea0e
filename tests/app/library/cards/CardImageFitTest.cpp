/*
 * Checks the size at which a card's picture is drawn, and that asking for the picture starts no
 * load. fittedSize() works the size out from the pixels, the area and the screen scale; picture()
 * gives that size along with a thumbnail that is already decoded, or an empty map.
 */
#include "app/library/cards/CardImageFit.h"

#include "app/common/pictures/ViewPictures.h"
#include "tests/app/common/pictures/PicturesRig.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTest>

using app::CardImageFit;
using namespace Qt::StringLiterals;

namespace {

TEST(CardImageFit, PicturesShrinkIntoTheAreaLessItsMarginAndNeverGrow)
{
    // The margin takes 20 off the width and the height, so 200x122 leaves 180x102. At scale 2,
    // 4000x500 pixels are 2000x250, shrunk by 0.09 to 180x22.5. An area with nothing left, or a
    // picture with no width, gives zero.
    const struct {
        QSizeF pixels;
        QSizeF area;
        double scale;
        QSizeF drawn;
    } cases[] = {
        {{40, 30}, {200, 122}, 2, {20, 15}},
        {{40, 30}, {200, 122}, 1, {40, 30}},
        {{4000, 500}, {200, 122}, 2, {180, 22.5}},
        {{300, 3000}, {200, 122}, 1, {10.2, 102}},
        {{40, 30}, {20, 122}, 1, {0, 0}},
        {{40, 30}, {200, 15}, 1, {0, 0}},
        {{0, 30}, {200, 122}, 1, {0, 0}},
    };
    for (const auto &c : cases) {
        const QSizeF drawn = CardImageFit::fittedSize(c.pixels, c.area, c.scale);
        EXPECT_NEAR(drawn.width(), c.drawn.width(), 1e-9) << c.pixels.width() << "x" << c.pixels.height();
        EXPECT_NEAR(drawn.height(), c.drawn.height(), 1e-9) << c.pixels.width() << "x" << c.pixels.height();
    }
}

TEST(CardImageFit, OnlyADecodedThumbnailIsDrawnAndNothingIsLoaded)
{
    PicturesRig rig;
    const QUuid id = QUuid::createUuid();
    const QString key = id.toString(QUuid::WithoutBraces);
    CardImageFit fit;
    EXPECT_TRUE(fit.picture(&rig.pictures, key, {40, 30}, {200, 122}, 1).isEmpty());
    EXPECT_TRUE(fit.picture(nullptr, key, {40, 30}, {200, 122}, 1).isEmpty());
    EXPECT_TRUE(fit.picture(&rig.pictures, u"not an id"_s, {40, 30}, {200, 122}, 1).isEmpty());
    EXPECT_EQ(rig.source.reads(), 0);

    // Once decoded it is there at once, at the recorded picture's shape.
    rig.source.stored.insert(id, encodedPicture({40, 30}, Qt::red));
    // The test has to request the thumbnail itself and wait for the decoding, as picture() only
    // looks at what is there.
    rig.pictures.requestThumbnail(key);
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.thumbnails.peek(id).has_value(); }));
    // 4000x3000 at scale 2 is 2000x1500; the height is the tighter limit, 102 / 1500 = 0.068,
    // which makes the width 136. The small 40x30 image is stretched to that size.
    const QVariantMap drawn = fit.picture(&rig.pictures, key, {4000, 3000}, {200, 122}, 2);
    EXPECT_EQ(drawn.value(u"image"_s).value<QImage>().size(), QSize(40, 30));
    EXPECT_DOUBLE_EQ(drawn.value(u"width"_s).toDouble(), 136);
    EXPECT_DOUBLE_EQ(drawn.value(u"height"_s).toDouble(), 102);
}

} // namespace
