/*
 * Splits an image id into a drawing's name and its colour, settles on a square side and has
 * PanelSymbols render the result; a name with no drawing yields a null image.
 */
#include "app/panel/pictures/PanelSymbolImageProvider.h"

#include "app/panel/pictures/PanelSymbols.h"

using namespace Qt::StringLiterals;

namespace app {

PanelSymbolImageProvider::PanelSymbolImageProvider()
    : QQuickImageProvider(QQuickImageProvider::Image)
{
}

QImage PanelSymbolImageProvider::requestImage(const QString &id, QSize *size, const QSize &requestedSize)
{
    const qsizetype slash = id.lastIndexOf(u'/');
    const QStringView name = slash < 0 ? QStringView(id) : QStringView(id).left(slash);
    // "name/ff336699" becomes "#ff336699", alpha first; an id without a slash is drawn black.
    QColor colour = slash < 0 ? QColor(Qt::black) : QColor(u'#' + id.mid(slash + 1));
    if (!colour.isValid())
        colour = Qt::black;
    // A drawing is square: one given side sets both.
    int side = naturalSize;
    if (requestedSize.width() > 0 || requestedSize.height() > 0)
        side = std::max(requestedSize.width(), requestedSize.height());
    // Caps the memory one request can take: 1024 by 1024 pixels of four bytes are 4 MiB.
    side = std::min(side, 1024);
    QImage image = PanelSymbols::render(name, QSize(side, side), colour);
    if (size)
        *size = image.size();
    return image;
}

} // namespace app
