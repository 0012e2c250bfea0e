/*
 * Loads the picture of one copy at a time in two stages, thumbnail then full image, and works out
 * how it is laid out. show() starts both requests, decode() moves the heavy work to the worker,
 * and setPicture() puts up either result. A shared generation number ties each answer to the
 * show() that asked for it, so late answers are recognised and dropped.
 */
#include "app/common/preview/image/PreviewImageLoad.h"

#include "app/common/pictures/ImageDecoding.h"
#include "app/common/pictures/RowPicture.h"
#include "app/common/pictures/ThumbnailCache.h"
#include "core/capture/engine/PasteService.h"
#include "core/capture/engine/VaviEngine.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace app {

PreviewImageLoad::ReadImage PreviewImageLoad::engineReader(vavi::VaviEngine &engine)
{
    return [&engine](const QUuid &id, QObject *context, Done done) {
        engine.pasting().loadImageData(id, context, std::move(done));
    };
}

PreviewImageLoad::PreviewImageLoad(ThumbnailCache &thumbnails, ReadImage readImage, kit::Worker &decoder,
                                   QObject *parent)
    : QObject(parent), m_thumbnails(thumbnails), m_readImage(std::move(readImage)), m_decoder(decoder)
{
}

PreviewImageLoad::~PreviewImageLoad()
{
    // Makes decodes still waiting on the worker give up early. They hold the counter by shared
    // pointer, so they can read it after this object has gone.
    ++*m_generation;
}

void PreviewImageLoad::show(const vavi::VaviItem &item)
{
    if (m_item && m_item->id == item.id) {
        m_item = item; // a newer value of the same copy; its picture is the same
        return;
    }
    m_item = item;
    const quint64 generation = ++*m_generation;
    m_loadContext = std::make_unique<QObject>();
    m_sharp = false;
    m_tooLarge = false;

    // The thumbnail first, even when there is none, so the previous copy's picture goes now.
    setPicture(m_thumbnails.peek(item.id));
    if (!m_picture) {
        m_thumbnails.request(item.id, m_loadContext.get(), [this, generation](std::optional<QImage> thumbnail) {
            // A thumbnail may arrive after the full picture, hence the check of m_sharp; a missing
            // one leaves things as they are.
            if (generation == *m_generation && !m_sharp && thumbnail)
                setPicture(std::move(thumbnail));
        });
    }
    m_readImage(item.id, m_loadContext.get(), [this, generation](std::optional<QByteArray> bytes) {
        // A failed or empty read ends the load quietly, with the thumbnail, if there is one, still
        // up.
        if (generation != *m_generation || !bytes || bytes->isEmpty())
            return;
        decode(generation, std::move(*bytes));
    });
}

void PreviewImageLoad::decode(quint64 generation, QByteArray bytes)
{
    // The load is reached only by the answers, which run on its thread while it lives.
    m_decoder.post([load = this, replies = m_replies, current = m_generation, generation, bytes = std::move(bytes)] {
        // A copy shown in the meantime makes this decode pointless; skip it while it is cheap.
        if (*current != generation)
            return;
        std::optional<QImage> image = ImageDecoding::downsampledImage(bytes, maxPixelSize);
        if (!image) {
            // The thumbnail stays; without one the view says why it shows no picture.
            if (ImageDecoding::tooLargeToDecode(bytes)) {
                replies->post([load, current, generation] {
                    // Checked again on this object's thread, since another copy may have been
                    // shown between the decode and this reply.
                    if (*current != generation)
                        return;
                    load->m_tooLarge = true;
                    // The tooLarge property shares this signal because its value depends on the
                    // picture as well as on the flag.
                    Q_EMIT load->pictureChanged();
                });
            }
            return;
        }
        replies->post([load, current, generation, image = std::move(*image)]() mutable {
            if (*current != generation)
                return;
            // Set before the picture goes up, so that a thumbnail answering from now on is
            // refused.
            load->m_sharp = true;
            load->setPicture(std::move(image));
        });
    });
}

void PreviewImageLoad::setPicture(std::optional<QImage> picture)
{
    // Going from nothing to nothing is not announced; any other call is, without comparing the
    // images.
    if (!m_picture && !picture)
        return;
    m_picture = std::move(picture);
    Q_EMIT pictureChanged();
}

QVariant PreviewImageLoad::picture() const
{
    return m_picture ? QVariant(*m_picture) : QVariant();
}

QSizeF PreviewImageLoad::pictureSize() const
{
    if (!m_picture || !m_item)
        return {0, 0};
    return PictureRules::pictureSize(*m_item, m_picture->size());
}

vavi::VaviImageFit::Layout PreviewImageLoad::layoutIn(QSizeF picture, QSizeF offered, double scale)
{
    // An offered height of 608 leaves a box of 600; one below the shadow's room gives 0 and not a
    // negative height.
    const QSizeF box(offered.width(), std::max(0.0, offered.height() - shadowRoom));
    return vavi::VaviImageFit::layout(picture, box, scale, scrollRatio);
}

QVariantMap PreviewImageLoad::layout(QSizeF picture, double width, double height, double scale) const
{
    const vavi::VaviImageFit::Layout fit = layoutIn(picture, QSizeF(width, height), scale);
    QString scroll;
    // Without scrolling the string stays empty, which is how views are told that the picture fits.
    if (fit.scroll)
        scroll = *fit.scroll == vavi::VaviImageFit::Scroll::vertical ? u"vertical"_s : u"horizontal"_s;
    return {{u"width"_s, fit.size.width()}, {u"height"_s, fit.size.height()}, {u"scroll"_s, scroll}};
}

} // namespace app
