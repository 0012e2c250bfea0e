#pragma once

#include "core/records/VaviItem.h"
#include "kit/foundation/EnumNames.h"

#include <QColor>
#include <QObject>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace app {

// What the square at the start of a row shows for one copy, worked out once from the copy so
// the view only binds: a thumbnail, a colour swatch, a file icon or a symbol tile. Whether a
// thumbnail is decoded yet, and whether the row is selected, the view adds.
class RowPicture {
    Q_GADGET
    QML_VALUE_TYPE(panelRowPicture)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(Content content MEMBER content)
    Q_PROPERTY(QString symbol MEMBER symbol)
    Q_PROPERTY(bool invertsTile MEMBER invertsTile)
    Q_PROPERTY(QColor swatch MEMBER swatch)
    Q_PROPERTY(QString filePath MEMBER filePath)
    Q_PROPERTY(QSizeF recordedSize MEMBER recordedSize)
    Q_PROPERTY(QString contentName READ contentName)
public:
    // The cases in the order they are tried; a thumbnail not yet decoded shows the symbol tile.
    enum class Content { thumbnail, swatch, fileIcon, symbol };
    Q_ENUM(Content)

    QString id; // the copy's id, upper-case without braces; empty for none
    Content content = Content::symbol;
    QString symbol;           // the tile's symbol, also while a thumbnail loads
    bool invertsTile = false; // a link's tile is drawn inverted unless the row is selected
    QColor swatch;            // the colour copy's colour, clear for text that is no colour
    QString filePath;         // the first copied file
    QSizeF recordedSize;      // the full image's pixel size as copied, (0, 0) when unknown

    static RowPicture of(const vavi::VaviItem &item);
    // The case name of `content`, for views.
    QString contentName() const;

    friend bool operator==(const RowPicture &, const RowPicture &) = default;
};

} // namespace app

template <>
struct kit::EnumNames<app::RowPicture::Content> {
    static constexpr std::array<std::string_view, 4> names{"thumbnail", "swatch", "fileIcon", "symbol"};
};

namespace app {

// The rules behind row pictures and the colour panes that share them.
namespace PictureRules {

// Whether text over the colour copy's swatch should be light: the swatch's luminance (linear
// sRGB, Rec. 709 weights) is below 0.4, or it is nearly transparent. Text that is no colour: false.
bool isDarkColour(const vavi::VaviItem &item);

// The display size of a copy's picture: the decoded picture's shape at the recorded image's
// scale; the recorded size without a usable picture, the picture's own without a record.
QSizeF pictureSize(const vavi::VaviItem &item, std::optional<QSize> decoded);
QSizeF pictureSize(QSizeF recorded, std::optional<QSize> decoded);

// The symbol of a copy's tile.
QString tileSymbol(const vavi::VaviItem &item);
// The symbol of a kind of copy, as a tile and the search bar's chip show it.
QString kindSymbol(vavi::VaviKind kind);

// The colour of a colour copy's text, clear for text that is no colour.
QColor swatchColour(const vavi::VaviItem &item);

// A thumbnail's drawn size in a `side`-point square on a display of `scale`, and its corner
// radius: never enlarged, never rounder than a quarter of its shorter side.
struct ThumbnailGeometry {
    QSizeF size;
    double radius = 0;

    friend bool operator==(const ThumbnailGeometry &, const ThumbnailGeometry &) = default;
};
ThumbnailGeometry thumbnailGeometry(QSizeF pictureSize, double side, double scale);

} // namespace PictureRules

} // namespace app
