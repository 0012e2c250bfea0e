/*
 * Turns a symbol name into a resource path, a rendered image or an image address, each of them
 * only after `drawing` has found a bundled file for it.
 */
#include "app/common/pictures/LineSymbols.h"

#include "kit/house/qml/settings/HouseSymbolImageProvider.h"
#include "kit/house/qml/settings/HouseSymbols.h"

#include <QFile>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace app {

std::optional<QString> LineSymbols::drawing(QStringView name)
{
    // Dot-separated words only: no path separator, no "..", nothing hidden.
    static const QRegularExpression shape(u"^[a-z0-9]+(\\.[a-z0-9]+)*$"_s);
    // Each dot needs a word on both sides: "chevron.down" passes, while "", ".down" and "a..b"
    // stop here before a path is built.
    if (!shape.match(name).hasMatch())
        return std::nullopt;
    QString path = u":/Pellmar/Common/symbols/"_s + name + u".svg"_s;
    if (!QFile::exists(path))
        return std::nullopt;
    return path;
}

QImage LineSymbols::render(QStringView name, QSize size, const QColor &colour)
{
    const std::optional<QString> path = drawing(name);
    return path ? kit::HouseSymbols::renderFile(*path, size, colour) : QImage();
}

bool LineSymbols::has(const QString &name) const
{
    return drawing(name).has_value();
}

QString LineSymbols::source(const QString &name, const QColor &colour) const
{
    // No address is made for a name the lookup refuses.
    if (!has(name))
        return {};
    return kit::HouseSymbolImageProvider::address(imageProviderName, name, colour);
}

} // namespace app
