/*
 * Works out the size of a card's thumbnail and hands the view the image with it, provided the
 * cache already holds it.
 */
#include "app/library/cards/CardImageFit.h"

#include "app/common/pictures/RowPicture.h"
#include "app/common/pictures/ViewPictures.h"
#include "app/common/pictures/ThumbnailCache.h"
#include "core/texts/VaviImageFit.h"

#include <QImage>
#include <QUuid>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace app {

QSizeF CardImageFit::fittedSize(QSizeF pixels, QSizeF area, double scale)
{
    // An area narrower than both margins gives 0, not a negative side: 15 - 20 becomes 0.
    const QSizeF box(std::max(0.0, area.width() - 2 * margin), std::max(0.0, area.height() - 2 * margin));
    return vavi::VaviImageFit::fittedSize(pixels, box, scale);
}

QVariantMap CardImageFit::picture(ViewPictures *pictures, const QString &id, QSizeF recorded, QSizeF area,
                                  double scale) const
{
    const QUuid uuid(id);
    // Text that is no UUID parses to the null one.
    if (!pictures || uuid.isNull())
        return {};
    const std::optional<QImage> image = pictures->thumbnails().peek(uuid);
    if (!image)
        return {};
    // Both the recorded size and the decoded thumbnail's go into choosing the picture's size.
    const QSizeF size = fittedSize(PictureRules::pictureSize(recorded, image->size()), area, scale);
    return {{u"image"_s, QVariant::fromValue(*image)}, {u"width"_s, size.width()}, {u"height"_s, size.height()}};
}

} // namespace app
