#include "app/common/pictures/RowPicture.h"

#include "core/analysis/colour/ColorParser.h"
#include "core/texts/VaviImageFit.h"
#include "kit/foundation/Graphemes.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace app {

namespace {

// Above this many characters a text is no single address.
constexpr qsizetype emailLimit = 60;
// A phone number is shorter than this many characters.
constexpr qsizetype phoneLimit = 30;

double linear(double c)
{
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

std::optional<vavi::ColorParser::RGBA> parsedColour(const vavi::VaviItem &item)
{
    return vavi::ColorParser::parse(item.plainText());
}

} // namespace

RowPicture RowPicture::of(const vavi::VaviItem &item)
{
    using vavi::VaviKind;
    RowPicture out;
    if (!item.id.isNull())
        out.id = item.id.toString(QUuid::WithoutBraces).toUpper();
    out.symbol = PictureRules::tileSymbol(item);
    out.invertsTile = item.kind == VaviKind::link && !item.isSensitive;
    if (item.image)
        out.recordedSize = QSizeF(item.image->width, item.image->height);
    if (item.kind == VaviKind::image && !item.isSensitive) {
        out.content = Content::thumbnail;
    } else if (item.kind == VaviKind::color && !item.isSensitive) {
        out.content = Content::swatch;
        out.swatch = PictureRules::swatchColour(item);
    } else if (item.kind == VaviKind::file && item.filePaths && !item.filePaths->isEmpty()) {
        // A sensitive file copy keeps its icon: the icon tells nothing the title does not.
        out.content = Content::fileIcon;
        out.filePath = item.filePaths->first();
    }
    return out;
}

QString RowPicture::contentName() const
{
    return kit::enumName(content);
}

namespace PictureRules {

bool isDarkColour(const vavi::VaviItem &item)
{
    const std::optional<vavi::ColorParser::RGBA> colour = parsedColour(item);
    if (!colour)
        return false;
    const double luminance = 0.2126 * linear(colour->r) + 0.7152 * linear(colour->g) + 0.0722 * linear(colour->b);
    return luminance < 0.4 || colour->a < 0.3;
}

QSizeF pictureSize(QSizeF recorded, std::optional<QSize> decoded)
{
    if (!decoded)
        return recorded;
    return vavi::VaviImageFit::longSideSize(recorded, QSizeF(*decoded));
}

QSizeF pictureSize(const vavi::VaviItem &item, std::optional<QSize> decoded)
{
    const QSizeF recorded = item.image ? QSizeF(item.image->width, item.image->height) : QSizeF(0, 0);
    return pictureSize(recorded, decoded);
}

QString tileSymbol(const vavi::VaviItem &item)
{
    using vavi::VaviDetail;
    using vavi::VaviKind;
    if (item.isSensitive)
        return u"lock"_s;
    const bool textual = item.kind == VaviKind::text || item.kind == VaviKind::richText;
    if (textual && item.text) {
        // A line feed counts also inside a CR LF pair, which holds one.
        const bool oneLine = !item.text->utf8().contains('\n');
        // Only short texts are told apart, so only their start is read: a long text is drawn on
        // every keystroke that shows its row. A character takes at most four bytes.
        const QString start = oneLine ? item.text->leading((emailLimit + 1) * 4) : QString();
        const qsizetype length = oneLine ? kit::graphemeCount(kit::graphemePrefix(start, emailLimit + 1)) : 0;
        if (oneLine && length <= emailLimit) {
            if (item.details.contains(VaviDetail::email))
                return u"at"_s;
            if (item.details.contains(VaviDetail::phone) && length < phoneLimit)
                return u"phone"_s;
        }
    }
    return kindSymbol(item.kind);
}

QString kindSymbol(vavi::VaviKind kind)
{
    using vavi::VaviKind;
    switch (kind) {
    case VaviKind::text:
    case VaviKind::richText: return u"text.alignleft"_s;
    case VaviKind::link: return u"link"_s;
    case VaviKind::image: return u"photo"_s;
    case VaviKind::file: return u"doc"_s;
    case VaviKind::color: return u"circle.lefthalf.filled"_s;
    case VaviKind::code: return u"chevron.left.forwardslash.chevron.right"_s;
    }
    return u"doc"_s;
}

QColor swatchColour(const vavi::VaviItem &item)
{
    const std::optional<vavi::ColorParser::RGBA> colour = parsedColour(item);
    if (!colour)
        return QColor(Qt::transparent);
    // Colours read in hsl notation may lie outside the gamut; the swatch shows the nearest.
    const auto unit = [](double v) { return std::clamp(v, 0.0, 1.0); };
    return QColor::fromRgbF(float(unit(colour->r)), float(unit(colour->g)), float(unit(colour->b)),
                            float(unit(colour->a)));
}

ThumbnailGeometry thumbnailGeometry(QSizeF pictureSize, double side, double scale)
{
    QSizeF size = vavi::VaviImageFit::fittedSize(pictureSize, QSizeF(side, side), scale);
    // A picture shrunk to its square but far thinner than it (a 40 × 900 strip) would be a line
    // one or two pixels wide; its short side keeps a quarter of the square instead, and the
    // picture drawn there shows its middle (FittedPicture crops to its box).
    if (std::max(size.width(), size.height()) >= side) {
        const double least = 0.25 * side;
        size = QSizeF(std::max(size.width(), least), std::max(size.height(), least));
    }
    return {size, vavi::VaviImageFit::cornerRadius(0.2 * side, size)};
}

} // namespace PictureRules

} // namespace app
