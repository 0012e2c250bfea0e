#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QImageWriter>
#include <QtEndian>

#include <random>

// Image bytes made on the spot, so the image tests need no binary files and say in code
// what each fixture is.
namespace imagefixture {

inline QByteArray encoded(const QImage &image, const char *format, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    writer.write(image);
    return bytes;
}

// A noisy opaque picture, like a photograph or a busy screenshot: PNG keeps it large, so
// its JPEG form is smaller.
inline QImage noisyPicture(int width, int height, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(width, height, format);
    std::mt19937 random(42);
    std::uniform_int_distribution<int> noise(0, 40);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            image.setPixelColor(x, y, QColor((x + noise(random)) % 256, (y + noise(random)) % 256,
                                             (x + y) % 256));
    }
    return image;
}

// A flat picture, which PNG stores in a few hundred bytes.
inline QImage flatPicture(int width, int height, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(width, height, format);
    image.fill(QColor(30, 90, 160));
    return image;
}

// CRC-32 of PNG chunks (ISO 3309), bit by bit: fixtures are small.
inline quint32 crc32(QByteArrayView bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A real PNG whose header claims another size: what a decompression bomb shows a reader
// before it decodes anything.
inline QByteArray pngClaiming(int width, int height)
{
    QByteArray png = encoded(flatPicture(4, 4), "png");
    // Signature (8), IHDR length (4), "IHDR" (4), then width and height.
    qToBigEndian<quint32>(quint32(width), png.data() + 16);
    qToBigEndian<quint32>(quint32(height), png.data() + 20);
    const quint32 crc = crc32(QByteArrayView(png).sliced(12, 4 + 13));
    qToBigEndian<quint32>(crc, png.data() + 12 + 4 + 13);
    return png;
}

// JPEG bytes with an EXIF block that gives the orientation (1 to 8), placed right after
// the start-of-image marker as cameras write it.
inline QByteArray withOrientation(const QByteArray &jpeg, quint16 orientation)
{
    QByteArray tiff;
    tiff += QByteArray("MM\0*", 4);                    // big-endian TIFF header
    tiff += QByteArray("\0\0\0\x08", 4);               // first directory at offset 8
    tiff += QByteArray("\0\x01", 2);                   // one entry
    tiff += QByteArray("\x01\x12\0\x03\0\0\0\x01", 8); // Orientation, SHORT, count 1
    tiff += char(orientation >> 8);
    tiff += char(orientation & 0xFF);
    tiff += QByteArray("\0\0", 2);                     // padding of the value field
    tiff += QByteArray("\0\0\0\0", 4);                 // no next directory
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray segment("\xFF\xE1", 2);
    const quint16 length = quint16(payload.size() + 2);
    segment += char(length >> 8);
    segment += char(length & 0xFF);
    segment += payload;
    return jpeg.left(2) + segment + jpeg.mid(2);
}

} // namespace imagefixture
