#include "core/capture/ImageThumbnail.h"

#include "tests/core/capture/ImageFixtures.h"

#include <gtest/gtest.h>

#include <QImage>

namespace {

using vavi::ImageThumbnail::Facts;

QImage decoded(const std::optional<QByteArray> &png)
{
    return png ? QImage::fromData(*png, "PNG") : QImage();
}

TEST(ImageThumbnail, LargePictureGivesFullSizeAndSmallPng)
{
    const QByteArray png = imagefixture::encoded(imagefixture::flatPicture(4000, 3000), "png");
    const std::optional<Facts> facts = vavi::ImageThumbnail::make(png, vavi::ImageThumbnail::largestSide);
    ASSERT_TRUE(facts);
    EXPECT_EQ(facts->width, 4000);
    EXPECT_EQ(facts->height, 3000);
    ASSERT_TRUE(facts->thumbnail);
    EXPECT_TRUE(facts->thumbnail->startsWith("\x89PNG"));
    EXPECT_EQ(decoded(facts->thumbnail).size(), QSize(320, 240));
}

TEST(ImageThumbnail, SmallPictureIsNotEnlarged)
{
    const QByteArray png = imagefixture::encoded(imagefixture::flatPicture(40, 300), "png");
    const std::optional<Facts> facts = vavi::ImageThumbnail::make(png, 320);
    ASSERT_TRUE(facts);
    EXPECT_EQ(decoded(facts->thumbnail).size(), QSize(40, 300));
}

TEST(ImageThumbnail, QuarterTurnOrientationsSwapTheSize)
{
    const QByteArray jpeg = imagefixture::encoded(imagefixture::noisyPicture(400, 100), "jpeg", 80);
    struct Case {
        quint16 orientation;
        QSize shown;
    };
    for (const Case c : {Case{1, {400, 100}}, Case{3, {400, 100}}, Case{5, {100, 400}},
                         Case{6, {100, 400}}, Case{8, {100, 400}}}) {
        const std::optional<Facts> facts =
            vavi::ImageThumbnail::make(imagefixture::withOrientation(jpeg, c.orientation), 320);
        ASSERT_TRUE(facts) << c.orientation;
        EXPECT_EQ(QSize(int(facts->width), int(facts->height)), c.shown) << c.orientation;
        // The thumbnail is turned the same way, its larger side at the limit.
        EXPECT_EQ(decoded(facts->thumbnail).size(), c.shown.scaled(320, 320, Qt::KeepAspectRatio))
            << c.orientation;
    }
}

TEST(ImageThumbnail, BombHeaderGivesSizeButNoDecode)
{
    // 40,000 × 40,000 would need 6.4 GB as pixels; the header alone is read.
    const std::optional<Facts> facts = vavi::ImageThumbnail::make(imagefixture::pngClaiming(40000, 40000), 320);
    ASSERT_TRUE(facts);
    EXPECT_EQ(facts->width, 40000);
    EXPECT_EQ(facts->height, 40000);
    EXPECT_FALSE(facts->thumbnail);
}

TEST(ImageThumbnail, BytesThatAreNoImageGiveNothing)
{
    const QByteArray png = imagefixture::encoded(imagefixture::noisyPicture(64, 64), "png");
    const QByteArray cases[] = {
        QByteArray(),
        QByteArray("Hello, this is copied text and not a picture."),
        QByteArray(1000, '\xFF'),
        png.left(7), // cut inside the signature
        // Only raster pasteboard formats are decoded, never a drawing in another format.
        QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"40\">"
                   "<rect width=\"40\" height=\"40\" fill=\"red\"/></svg>"),
        imagefixture::encoded(imagefixture::flatPicture(40, 40), "bmp"),
    };
    for (const QByteArray &bytes : cases)
        EXPECT_FALSE(vavi::ImageThumbnail::make(bytes, 320)) << bytes.size();
}

TEST(ImageThumbnail, TruncatedPictureNeverCrashes)
{
    const QByteArray png = imagefixture::encoded(imagefixture::noisyPicture(64, 48), "png");
    // Cut right after the header chunk: the decoder wants the next chunk before it answers
    // even the size, so there is nothing to say.
    EXPECT_FALSE(vavi::ImageThumbnail::make(png.left(33), 320));
    // Cut inside the pixels: the size is known, the pixels are not all there; the answer
    // is the size with at most a thumbnail.
    for (const qsizetype length : {qsizetype(100), png.size() / 2, png.size() - 12}) {
        const std::optional<Facts> facts = vavi::ImageThumbnail::make(png.left(length), 320);
        ASSERT_TRUE(facts) << length;
        EXPECT_EQ(facts->width, 64);
        EXPECT_EQ(facts->height, 48);
    }
}

} // namespace
