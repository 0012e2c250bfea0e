#pragma once

#include "core/capture/PasteOutcome.h"
#include "core/capture/VaviPasteboard.h"
#include "core/capture/VaviPayload.h"
#include "core/capture/VaviTargetApp.h"
#include "core/records/VaviHistory.h"
#include "core/records/VaviItem.h"
#include "kit/concurrency/Worker.h"

#include <QByteArray>
#include <QObject>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

namespace kit {
class Clock;
}

namespace vavi {

class VaviPasteboard;
class VaviPaster;
class VaviPinsSource;
class VaviStoreFacade;
struct VaviHistory;
struct VaviSettings;

// The engine's road back to the user: it writes copies to the clipboard, pastes them through
// the paster, and reads the pictures of image copies (the sealed files on the store's thread,
// else the shared pins' pictures). Callers hold it through `VaviEngine::pasting()`. `item` may
// be a stale value a window holds: the engine's current version of it is used when there is
// one. It lives on the UI thread; every answer comes there, at once when nothing must be read,
// else later, and never when the caller's context is gone.
class PasteService : public QObject {
    Q_OBJECT

public:
    template <typename Value>
    using Answer = std::function<void(Value)>;
    using Bytes = std::optional<QByteArray>;

    // The pasteboard and the clock are required; no paster means nothing is pasted, no store
    // and no pins mean no picture is found there.
    struct Seams {
        std::shared_ptr<VaviPasteboard> pasteboard;
        std::shared_ptr<VaviPaster> paster;
        VaviStoreFacade *store = nullptr;
        std::shared_ptr<VaviPinsSource> pins;
        std::shared_ptr<kit::Clock> clock;
    };
    // What the service asks of the rest of the engine.
    struct Hooks {
        // The current version of a copy a window may hold a stale value of; none when the
        // engine has none.
        std::function<std::optional<VaviItem>(const QUuid &id)> current;
        // The pasteboard's change count after the program's own write, which the poll must not
        // take for a new copy.
        std::function<void(qint64 count)> wrote;
        // The model changed: it is published, then saved.
        std::function<void()> changed;
    };

    // The model and the settings must outlive the service.
    PasteService(Seams seams, Hooks hooks, VaviHistory &model, const VaviSettings &settings,
                 QObject *parent = nullptr);
    // Waits for a thumbnail still being made; its answer is dropped.
    ~PasteService() override;

    // Writes the copy to the clipboard and moves it to the top; false when there was nothing
    // to write (an image copy whose picture cannot be read).
    void copy(const VaviItem &item, VaviPayload::Form form, QObject *context, Answer<bool> answer);
    // Writes the copy and, when it can, pastes it into `target`; the plain form is the
    // setting's when none is given. Only a paste that typed the chord counts as one.
    void paste(const VaviItem &item, std::optional<VaviPayload::Form> form, const std::optional<VaviTargetApp> &target,
               QObject *context, Answer<PasteOutcome> answer);
    // A text made in the program, pasted as plain text; the history does not change.
    void pasteText(const QString &text, const std::optional<VaviTargetApp> &target, QObject *context,
                   Answer<PasteOutcome> answer);
    // The full picture of an image copy: its sealed file, else its shared pin's picture.
    void loadImageData(const QUuid &id, QObject *context, Answer<Bytes> answer);
    // Its PNG thumbnail: the sealed one, else one made from the pin's picture, at most 320
    // pixels on its longer side.
    void thumbnail(const QUuid &id, QObject *context, Answer<Bytes> answer);

private:
    // The payload of the current version of a copy, built once its picture is read.
    struct Payload {
        VaviItem item;
        VaviPayload payload;
    };
    void payloadOf(const VaviItem &given, VaviPayload::Form form, Answer<Payload> answer);
    // The picture of an image copy; answered at once for other kinds.
    void imageBytes(const VaviItem &item, Answer<Bytes> answer);
    void readImage(const QUuid &id, Answer<Bytes> answer);
    Bytes pinPicture(const QUuid &id) const;
    // Records a copy given back: counted when it was pasted, and moved to the top unless pinned.
    void gaveBack(const QUuid &id, PasteOutcome outcome);

    std::shared_ptr<VaviPasteboard> m_pasteboard;
    std::shared_ptr<VaviPaster> m_paster;
    VaviStoreFacade *m_store;
    std::shared_ptr<VaviPinsSource> m_pins;
    std::shared_ptr<kit::Clock> m_clock;
    Hooks m_hooks;
    VaviHistory &m_model;
    const VaviSettings &m_settings;

    // Last, so it is destroyed first: a thumbnail still being made ends while the service is
    // whole.
    kit::Worker m_pictureQueue;
};

} // namespace vavi
