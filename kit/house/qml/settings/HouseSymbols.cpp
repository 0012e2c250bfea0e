#include "kit/house/qml/settings/HouseSymbols.h"

#include "kit/house/qml/settings/HouseSymbolImageProvider.h"

#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace kit {

std::optional<QString> HouseSymbols::drawing(QStringView name)
{
    // Every name the settings views and their controls use. The drawings live in the module's
    // symbols/ folder; those the clipboard panel draws too are bundled by both.
    static constexpr std::array<QStringView, 6> names{
        u"checkmark",       u"chevron.up.chevron.down", u"info.circle",
        u"magnifyingglass", u"xmark",                   u"xmark.circle.fill",
    };
    if (std::find(names.begin(), names.end(), name) == names.end())
        return std::nullopt;
    return u":/Pellmar/HouseSettings/symbols/"_s + name + u".svg"_s;
}

QImage HouseSymbols::renderFile(const QString &path, QSize size, const QColor &colour)
{
    if (size.isEmpty())
        return {};
    QSvgRenderer renderer(path);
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

QImage HouseSymbols::render(QStringView name, QSize size, const QColor &colour)
{
    const std::optional<QString> path = drawing(name);
    return path ? renderFile(*path, size, colour) : QImage();
}

bool HouseSymbols::has(const QString &name) const
{
    return drawing(name).has_value();
}

QString HouseSymbols::source(const QString &name, const QColor &colour) const
{
    if (!has(name))
        return {};
    return HouseSymbolImageProvider::address(imageProviderName, name, colour);
}

} // namespace kit
