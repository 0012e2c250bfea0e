#include "app/common/OwnAppIcon.h"

#include <QGuiApplication>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace app {

QImage ownAppIcon(QSize size)
{
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        const QIcon icon = QGuiApplication::windowIcon();
        if (!icon.isNull()) {
            const QImage image = icon.pixmap(size).toImage();
            if (!image.isNull())
                return image;
        }
    }
    // Drawn from the bundled drawing by hand rather than through QIcon, which needs both the
    // application object and the SVG icon engine plug-in.
    return drawnOwnAppIcon(size);
}

QImage drawnOwnAppIcon(QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QSvgRenderer drawing(QString::fromLatin1(ownAppIconPath));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    drawing.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

QIcon windowIconOf(const std::vector<QImage> &drawn)
{
    QIcon icon;
    for (const QImage &image : drawn)
        if (!image.isNull())
            icon.addPixmap(QPixmap::fromImage(image));
    return icon;
}

} // namespace app
