#pragma once

#include "core/records/VaviItem.h"

#include <QByteArray>
#include <QMimeData>
#include <QObject>
#include <QPointer>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

namespace vavi {
class VaviEngine;
}

namespace app {

// A copy dragged out of the panel. The data goes out under the same targets as a write to the
// system clipboard: a file copy as its first file, an image as its bytes under its own type, a
// web or mail link as a URL and its text, rich text as text and RTF, anything else as text.
//
// An image's bytes are read on the store's thread when the row is pressed; the drag starts
// once the pointer has moved and they are there. A read that fails drags the copy's text.
class CopyDrag final : public QObject {
    Q_OBJECT

public:
    // Carries the data out from `source`; the default runs a QDrag, which returns once dropped.
    using Starter = std::function<void(std::unique_ptr<QMimeData> data, QObject *source)>;
    // What a drag of the copy carries; `mimeData` unless a window adds its own.
    using DataMaker =
        std::function<std::unique_ptr<QMimeData>(const vavi::VaviItem &item, const std::optional<QByteArray> &imageBytes)>;

    // What a drag of the copy offers; `imageBytes` is the stored picture of an image copy,
    // none when it could not be read.
    static std::unique_ptr<QMimeData> mimeData(const vavi::VaviItem &item,
                                               const std::optional<QByteArray> &imageBytes);
    // Puts what `mimeData` offers into `data`.
    static void fill(QMimeData &data, const vavi::VaviItem &item, const std::optional<QByteArray> &imageBytes);

    explicit CopyDrag(vavi::VaviEngine &engine, QObject *parent = nullptr);

    void setStarter(Starter starter) { m_starter = std::move(starter); }
    void setDataMaker(DataMaker maker) { m_dataMaker = std::move(maker); }

    // The row of the copy was pressed: an image copy's bytes are asked for.
    void prepare(const vavi::VaviItem &item);
    // The pointer moved far enough with the row pressed: starts now, or once the bytes are in.
    void start(const vavi::VaviItem &item, QObject *source);
    // The press ended without a drag, or the drag is over.
    void cancel();

private:
    void run(const vavi::VaviItem &item, const std::optional<QByteArray> &imageBytes, QObject *source);

    struct Pending {
        QUuid id;
        // Empty until the engine answers; then the bytes or none.
        std::optional<std::optional<QByteArray>> bytes;
        bool wantsStart = false;
        std::optional<vavi::VaviItem> item;
        QPointer<QObject> source;
    };

    vavi::VaviEngine &m_engine;
    Starter m_starter;
    DataMaker m_dataMaker = &CopyDrag::mimeData;
    std::optional<Pending> m_pending;
    // Answers of an earlier press arrive under an older number and are dropped.
    quint64 m_press = 0;
};

} // namespace app
