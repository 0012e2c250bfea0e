/*
 * Encodes small and large pictures in memory and checks what ImageDecoding makes of the bytes. The
 * pictures are made by the tests themselves, apart from one file with an oversized header, so the
 * right size and colours are known beforehand. The tests cover turning by the EXIF tag, the limit
 * on the longer side, and input that must give no picture.
 */
#include "app/common/pictures/ImageDecoding.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QPainter>

using namespace Qt::StringLiterals;
namespace decoding = app::ImageDecoding;

namespace {

QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.write(image);
    return bytes;
}

// A 60 × 20 JPEG, red on the left and blue on the right, tagged to be turned a quarter clockwise
// (EXIF orientation 6): upright it is 20 × 60, red on top.
QByteArray quarterTurnedJpeg()
{
    QImage image(60, 20, QImage::Format_RGB32);
    image.fill(Qt::blue);
    // The painter is a temporary that ends with this statement, so the painting is finished before
    // the image is encoded.
    QPainter(&image).fillRect(0, 0, 30, 20, Qt::red);
    const QByteArray jpeg = encoded(image, "jpeg");
    // APP1 "Exif": a big-endian TIFF header and one IFD entry, Orientation (0x0112) = 6.
    const QByteArray tiff = QByteArray::fromHex("4d4d002a00000008" "0001" "011200030000000100060000" "00000000");
    // The length is given because the text holds zero bytes; without it the array would end after
    // the four letters of Exif.
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray app1 = QByteArray::fromHex("ffe1");
    // The segment's length field counts its own two bytes. The TIFF part is 26 bytes and the
    // payload 32, so the field holds 34, written high byte first as 00 22.
    const int length = int(payload.size()) + 2;
    app1.append(char(length >> 8)).append(char(length & 0xff)).append(payload);
    // A JPEG opens with a two-byte start marker, and the new segment goes straight after it.
    return jpeg.left(2) + app1 + jpeg.mid(2);
}

TEST(ImageDecoding, TurnsPicturesUpright)
{
    const std::optional<QImage> upright = decoding::downsampledImage(quarterTurnedJpeg(), 3000);
    ASSERT_TRUE(upright);
    EXPECT_EQ(upright->size(), QSize(20, 60));
    // JPEG is lossy, so the colours are tested against a threshold. Upright, red fills rows 0 to
    // 29 and blue the rest, so rows 5 and 55 lie well inside their halves.
    EXPECT_GT(upright->pixelColor(10, 5).red(), 200);
    EXPECT_GT(upright->pixelColor(10, 55).blue(), 200);
}

TEST(ImageDecoding, BoundsTheLongerSide)
{
    // Eight thousand by six thousand, in both formats the panel reads most.
    QImage large(8000, 6000, QImage::Format_Grayscale8);
    large.fill(128);
    for (const char *format : {"jpeg", "png"}) {
        const std::optional<QImage> small = decoding::downsampledImage(encoded(large, format), 3000);
        ASSERT_TRUE(small) << format;
        // 3000 / 8000 is 0.375, and 6000 × 0.375 gives 2250.
        EXPECT_EQ(small->size(), QSize(3000, 2250)) << format;
    }
    QImage tall(10, 40, QImage::Format_RGB32);
    tall.fill(Qt::green);
    // Here the height is the longer side: 40 is halved to 20, and the width goes from 10 to 5.
    EXPECT_EQ(decoding::downsampledImage(encoded(tall, "png"), 20)->size(), QSize(5, 20));
    // Never enlarged.
    EXPECT_EQ(decoding::downsampledImage(encoded(tall, "png"), 3000)->size(), QSize(10, 40));
    EXPECT_EQ(decoding::decodedImage(encoded(tall, "png"))->size(), QSize(10, 40));
}

TEST(ImageDecoding, BadBytesGiveNothing)
{
    QImage picture(64, 64, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QByteArray png = encoded(picture, "png");
    QFile huge(QStringLiteral(PELLMAR_TEST_DATA "/panel/huge-header.png"));
    ASSERT_TRUE(huge.open(QIODevice::ReadOnly));
    const QByteArray bomb = huge.readAll();
    const std::pair<const char *, QByteArray> cases[] = {
        {"empty", QByteArray()},
        {"garbage", QByteArray("this is no picture at all, only words")},
        {"truncated", png.left(40)},
        {"40,000 × 40,000 header", bomb},
    };
    for (const auto &[name, bytes] : cases) {
        EXPECT_FALSE(decoding::decodedImage(bytes)) << name;
        EXPECT_FALSE(decoding::downsampledImage(bytes, 3000)) << name;
    }
    // The same bytes are a good picture, so it is the limit of 0 that yields nothing.
    EXPECT_FALSE(decoding::downsampledImage(png, 0));
}

} // namespace
