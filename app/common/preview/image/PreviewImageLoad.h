#pragma once

#include "kit/concurrency/ReplyPath.h"
#include "kit/concurrency/Worker.h"
#include "core/texts/VaviImageFit.h"
#include "core/texts/VaviPanelText.h"
#include "core/records/VaviItem.h"

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QSizeF>
#include <QUuid>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <atomic>

#include <functional>
#include <memory>
#include <optional>

namespace vavi {
class VaviEngine;
}

namespace app {

class ThumbnailCache;

// The picture an image preview shows and how it lays it out. Showing a copy puts up its
// decoded thumbnail at once (or nothing), then reads the full picture and decodes it off the UI
// thread, bounded to `maxPixelSize` on its longer side, and puts that up in its place. A load
// belongs to the copy it was started for: answers for a copy no longer shown are dropped, and a
// picture that cannot be decoded leaves the thumbnail up.
class PreviewImageLoad final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the view that shows image copies")
    // A QImage, or nothing while there is no picture.
    Q_PROPERTY(QVariant picture READ picture NOTIFY pictureChanged)
    // The size in pixels the picture is laid out at: the copy's recorded size in the picture's
    // shape, so the thumbnail and the full picture take the same room. (0, 0) without a picture.
    Q_PROPERTY(QSizeF pictureSize READ pictureSize NOTIFY pictureChanged)
    // The full picture is too large to decode and no thumbnail stands in for it.
    Q_PROPERTY(bool tooLarge READ isTooLarge NOTIFY pictureChanged)
    // What the view says then, as the library's rows and cards say it.
    Q_PROPERTY(QString tooLargeText READ tooLargeText CONSTANT)

public:
    static constexpr int maxPixelSize = 3000;
    // A picture this many times taller or wider than its box scrolls instead of shrinking.
    static constexpr double scrollRatio = 4;
    // Left free under the picture's box for its shadow.
    static constexpr double shadowRoom = 8;

    // Reads the full picture of a copy and answers on the thread of `context`, unless it is gone.
    using Done = std::function<void(std::optional<QByteArray>)>;
    using ReadImage = std::function<void(const QUuid &id, QObject *context, Done done)>;
    // Reads through the engine, whose store reads on its own thread.
    static ReadImage engineReader(vavi::VaviEngine &engine);

    // Decodes run on `decoder`, which outlives this object (the panel's picture worker), so that
    // dropping a preview never waits for a decode in hand.
    PreviewImageLoad(ThumbnailCache &thumbnails, ReadImage readImage, kit::Worker &decoder,
                     QObject *parent = nullptr);
    ~PreviewImageLoad() override;

    // Shows a copy. The same copy again keeps its load; another one starts a new load.
    void show(const vavi::VaviItem &item);

    QVariant picture() const;
    std::optional<QImage> image() const { return m_picture; }
    QSizeF pictureSize() const;
    bool isTooLarge() const { return m_tooLarge && !m_picture; }
    static QString tooLargeText() { return vavi::VaviPanelText::tooLargeToPreview.toString(); }

    // The layout of a picture of `picture` pixels in the space a view offers, on a display of
    // `scale`: the box is the offered width by the height less the shadow's room.
    static vavi::VaviImageFit::Layout layoutIn(QSizeF picture, QSizeF offered, double scale);
    // The same for views: {width, height, scroll} with scroll "", "vertical" or "horizontal".
    Q_INVOKABLE QVariantMap layout(QSizeF picture, double width, double height, double scale) const;

Q_SIGNALS:
    void pictureChanged();

private:
    void setPicture(std::optional<QImage> picture);
    void decode(quint64 generation, QByteArray bytes);

    ThumbnailCache &m_thumbnails;
    ReadImage m_readImage;
    kit::Worker &m_decoder;
    // The decoder's way back here, which ends with this object.
    std::shared_ptr<kit::ReplyPath> m_replies = kit::ReplyPath::to(this);
    // Bumped by every new load; the decoder reads it to skip work for a copy no longer shown.
    std::shared_ptr<std::atomic<quint64>> m_generation = std::make_shared<std::atomic<quint64>>(0);
    // Context of the running load's answers; replaced, and so silenced, by the next load.
    std::unique_ptr<QObject> m_loadContext;
    std::optional<vavi::VaviItem> m_item;
    std::optional<QImage> m_picture;
    bool m_sharp = false; // the full picture is up; a late thumbnail must not replace it
    bool m_tooLarge = false; // the full picture was refused for its size
};

} // namespace app
