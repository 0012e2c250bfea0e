/*
 * Builds image addresses that carry a symbol's name and colour, and takes them apart again when a
 * view requests the image. The drawing itself is left to the function given at construction, so
 * address() and requestImage() must agree on the format.
 */
#include "kit/house/qml/settings/HouseSymbolImageProvider.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kit {

QString HouseSymbolImageProvider::address(QLatin1StringView provider, const QString &name, const QColor &colour)
{
    // The colour travels as eight hex digits: a "#" would start the address's fragment.
    return u"image://"_s + provider + u'/' + name + u'/' + colour.name(QColor::HexArgb).mid(1);
}

HouseSymbolImageProvider::HouseSymbolImageProvider(Render render)
    : QQuickImageProvider(QQuickImageProvider::Image)
    , m_render(std::move(render))
{
}

// Asynchronous images are requested off the GUI thread, so the render function must be able to run
// there.
QImage HouseSymbolImageProvider::requestImage(const QString &id, QSize *size, const QSize &requestedSize)
{
    // The last slash splits the id: "xmark/ff0000ff" gives the name "xmark" and the colour
    // "#ff0000ff". Without a slash the whole id is the name, drawn in black.
    const qsizetype slash = id.lastIndexOf(u'/');
    const QStringView name = slash < 0 ? QStringView(id) : QStringView(id).left(slash);
    QColor colour = slash < 0 ? QColor(Qt::black) : QColor(u'#' + id.mid(slash + 1));
    if (!colour.isValid())
        colour = Qt::black;
    // A drawing is square: one given side sets both.
    int side = naturalSize;
    // A request of 32 by 0 gives 32, and 20 by 32 also gives 32.
    if (requestedSize.width() > 0 || requestedSize.height() > 0)
        side = std::max(requestedSize.width(), requestedSize.height());
    // Bounds the memory one request can take: 2000 becomes 1024.
    side = std::min(side, 1024);
    QImage image = m_render(name, QSize(side, side), colour);
    if (size)
        *size = image.size();
    return image;
}

} // namespace kit
