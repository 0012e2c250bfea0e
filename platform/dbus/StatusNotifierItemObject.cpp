/*
 * Holds an icon and a title in the form a status notifier host reads over D-Bus, and passes the
 * host's clicks to one handler. `setAppearance` converts and stores both, then signals; the
 * property getters serve the stored copies. The stream operators define how a picture travels on
 * the bus.
 */
#include "platform/dbus/StatusNotifierItemObject.h"

#include <QtEndian>

using namespace Qt::StringLiterals;

namespace platform {

QList<StatusNotifierPixmap> StatusNotifierPixmap::fromImage(const QImage &image)
{
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        return {};
    // After this each pixel is one 32-bit value, alpha in the top byte, whatever the source format
    // was, so the rows can be read as `quint32`.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    StatusNotifierPixmap pixmap{.width = argb.width(), .height = argb.height(), .pixels = {}};
    // Widening the first factor keeps the product out of `int`. A 22 by 22 icon takes 1936 bytes.
    pixmap.pixels.resize(qsizetype(argb.width()) * argb.height() * 4);
    auto *out = reinterpret_cast<uchar *>(pixmap.pixels.data());
    for (int y = 0; y < argb.height(); ++y) {
        const auto *line = reinterpret_cast<const quint32 *>(argb.constScanLine(y));
        // The pixel 0x80FF0000 is written as the bytes 80 FF 00 00 on any host. `out` runs on
        // across rows, leaving no padding.
        for (int x = 0; x < argb.width(); ++x, out += 4)
            qToBigEndian(line[x], out);
    }
    return {pixmap};
}

QDBusArgument &operator<<(QDBusArgument &argument, const StatusNotifierPixmap &pixmap)
{
    // The field order must match `operator>>`, which reads the same structure back.
    argument.beginStructure();
    argument << pixmap.width << pixmap.height << pixmap.pixels;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, StatusNotifierPixmap &pixmap)
{
    argument.beginStructure();
    argument >> pixmap.width >> pixmap.height >> pixmap.pixels;
    argument.endStructure();
    return argument;
}

StatusNotifierItemObject::StatusNotifierItemObject(QString id) : m_id(std::move(id)) {}

QString StatusNotifierItemObject::category() const
{
    return u"ApplicationStatus"_s;
}

QString StatusNotifierItemObject::status() const
{
    return u"Active"_s;
}

void StatusNotifierItemObject::setAppearance(const QImage &icon, const QString &title)
{
    // Both values are stored before either signal, so a listener that reads back at once gets the
    // new ones.
    m_pixmaps = StatusNotifierPixmap::fromImage(icon);
    m_title = title;
    Q_EMIT NewIcon();
    Q_EMIT NewTitle();
}

void StatusNotifierItemObject::Activate(int x, int y)
{
    if (m_handler)
        m_handler(QPoint(x, y));
}

void StatusNotifierItemObject::SecondaryActivate(int x, int y)
{
    // The item has one action: a click of either button opens or closes the panel.
    Activate(x, y);
}

void StatusNotifierItemObject::ContextMenu(int, int) {}

void StatusNotifierItemObject::Scroll(int, const QString &) {}

} // namespace platform
