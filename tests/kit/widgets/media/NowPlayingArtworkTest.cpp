/*
 * Checks how encoded bytes become artwork: which bytes yield an image, at what size, and which are
 * refused. The helpers build the inputs in memory, painting plain pictures, encoding them and
 * rewriting a PNG header, so no picture files are needed. Each test hands such bytes to
 * NowPlayingArtwork::image and looks at the optional it gets back.
 */
#include "kit/widgets/media/NowPlayingArtwork.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QtEndian>

namespace {

using kit::NowPlayingArtwork;

QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format)) << format;
    return bytes;
}

QImage filled(int width, int height, QColor color)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

quint32 crc32(QByteArrayView bytes)
{
    quint32 crc = 0xffffffffu;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        // Subtracting the low bit from zero gives a mask of all ones or all zeros, so the
        // polynomial is folded in just when the bit shifted out was 1.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A real PNG whose header claims another size, its checksum mended so decoders believe it.
QByteArray withClaimedSize(QByteArray png, quint32 width, quint32 height)
{
    // Signature (8), IHDR length (4), "IHDR" (4), then width and height, then 5 bytes, then the CRC.
    qToBigEndian(width, png.data() + 16);
    qToBigEndian(height, png.data() + 20);
    // A PNG chunk's checksum covers its type and data but not its length: 4 + 13 = 17 bytes from
    // byte 12, which puts the checksum itself at 29. It has to be computed after both sizes are
    // written.
    qToBigEndian(crc32(QByteArrayView(png).sliced(12, 17)), png.data() + 29);
    return png;
}

// Two 1 × 1 frames: red, then black.
const QByteArray twoFrameGif = QByteArray::fromHex(
    "47494638396101000100800000"  // header, 1 x 1, two colours
    "ff0000000000"              // red, black
    "21f90400000000002c0000000001000100000202440100"  // red frame
    "21f90400000000002c00000000010001000002024c0100"  // black frame
    "3b");

} // namespace

TEST(NowPlayingArtwork, DecodesCommonFormatsAtTheirPixelSize)
{
    for (const char *format : {"PNG", "JPEG"}) {
        const auto image = NowPlayingArtwork::image(encoded(filled(600, 400, Qt::blue), format));
        ASSERT_TRUE(image.has_value()) << format;
        EXPECT_EQ(image->size(), QSize(600, 400)) << format;
        EXPECT_EQ(image->deviceIndependentSize(), QSizeF(600, 400)) << format;
    }
}

TEST(NowPlayingArtwork, TakesTheFirstFrameOfAnAnimation)
{
    const auto image = NowPlayingArtwork::image(twoFrameGif);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->size(), QSize(1, 1));
    EXPECT_EQ(QColor(image->pixel(0, 0)), QColor(Qt::red));
}

TEST(NowPlayingArtwork, RefusesWhatIsNoPictureOrTooLarge)
{
    EXPECT_FALSE(NowPlayingArtwork::image(QByteArray()).has_value());
    EXPECT_FALSE(NowPlayingArtwork::image(QByteArray("not a picture at all")).has_value());
    const QByteArray png = encoded(filled(8, 8, Qt::green), "PNG");
    EXPECT_FALSE(NowPlayingArtwork::image(png.first(png.size() / 2 - 10)).has_value());
    // The control: the true size with a recomputed checksum still decodes, so the refusal below
    // comes from the size and not from a bad checksum.
    EXPECT_TRUE(NowPlayingArtwork::image(withClaimedSize(png, 8, 8)).has_value());
    EXPECT_FALSE(NowPlayingArtwork::image(withClaimedSize(png, 20000, 20000)).has_value());
}
