#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>

// What the picture benchmarks share: photo-like pictures. Their programs' shared main gives the
// GUI application that decoding and painting want (BenchApplication).
namespace picturebench {

// A photo-like picture: a gradient with some structure, so encoders cannot cheat.
inline QByteArray picture(QSize size, const char *format)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, QColor(30, 80, 160));
    gradient.setColorAt(1, QColor(240, 200, 90));
    painter.fillRect(image.rect(), gradient);
    for (int i = 0; i < 200; ++i)
        painter.fillRect((i * 397) % size.width(), (i * 211) % size.height(), 90, 60, QColor::fromHsv(i % 360, 120, 200));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(image);
    return bytes;
}

} // namespace picturebench
