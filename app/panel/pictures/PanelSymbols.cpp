#include "app/panel/pictures/PanelSymbols.h"

#include <QFile>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>

using namespace Qt::StringLiterals;

namespace app {

std::optional<QString> PanelSymbols::drawing(QStringView name)
{
    // Dot-separated words only: no path separator, no "..", nothing hidden.
    static const QRegularExpression shape(u"^[a-z0-9]+(\\.[a-z0-9]+)*$"_s);
    if (!shape.match(name).hasMatch())
        return std::nullopt;
    QString path = u":/Pellmar/Panel/symbols/"_s + name + u".svg"_s;
    if (!QFile::exists(path))
        return std::nullopt;
    return path;
}

QImage PanelSymbols::render(QStringView name, QSize size, const QColor &colour)
{
    const std::optional<QString> path = drawing(name);
    if (!path || size.isEmpty())
        return {};
    QSvgRenderer renderer(*path);
    if (!renderer.isValid())
        return {};
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    // The drawings are black lines; the colour replaces black wherever the drawing painted, so
    // the tint needs no shader and draws alike in every scene graph backend.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), colour);
    return image;
}

bool PanelSymbols::has(const QString &name) const
{
    return drawing(name).has_value();
}

QString PanelSymbols::source(const QString &name, const QColor &colour) const
{
    if (!has(name))
        return {};
    // The colour travels as eight hex digits: a "#" would start the address's fragment.
    return u"image://"_s + imageProviderName + u'/' + name + u'/' + colour.name(QColor::HexArgb).mid(1);
}

} // namespace app
