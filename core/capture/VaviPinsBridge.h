#pragma once

#include "core/capture/VaviPinsSource.h"
#include "kit/documents/pins/ClipboardPins.h"
#include "kit/foundation/Clock.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/documents/pins/PinPictures.h"
#include "kit/documents/common/SharedDocument.h"
#include "kit/documents/common/SharedFolder.h"
#include "kit/files/UserDefaults.h"

#include <QByteArray>

#include <memory>
#include <optional>

namespace vavi {

// The engine's only door to the pins shared with Pellmar Corvel: the shared "clipboard-pins"
// document and the pictures in "Pinned Images". It turns a history copy into a pin record and
// a record back into a copy, writes and deletes pin pictures, and calls its hook whenever the
// pins change, after this program's own updates as after the other program's. Main thread only.
//
// A sensitive copy is never pinned: the pins file is plain JSON another program reads and pins
// never expire, so a pinned secret would stay on disk in the clear for good.
class VaviPinsBridge final : public VaviPinsSource {
public:
    using Document = kit::SharedDocument<kit::ClipboardPins>;

    // The longest text of a text pin, in UTF-16 code units, and the largest picture, in bytes
    // (decimal: 16,000,000, not 16 MiB).
    static constexpr qsizetype maxTextLength = kit::ClipboardPins::maxTextLength;
    static constexpr qsizetype maxImageBytes = kit::ClipboardPins::maxImageBytes;

    // Opens the shared document in `folder`, importing the pins of earlier programs once when
    // there is no document yet (their stores are named through `ownDefaults`). `center` must
    // outlive the bridge. New pins are dated and the document stamped by `clock`.
    static std::unique_ptr<VaviPinsBridge> make(const kit::SharedFolder &folder, kit::NotificationCenter &center,
                                                std::shared_ptr<kit::Clock> clock,
                                                const kit::UserDefaults &ownDefaults);
    // A bridge over a document that was opened with `clock`, its pictures in `folder`.
    VaviPinsBridge(std::unique_ptr<Document> document, const kit::SharedFolder &folder,
                   std::shared_ptr<kit::Clock> clock);
    ~VaviPinsBridge() override;
    VaviPinsBridge(const VaviPinsBridge &) = delete;
    VaviPinsBridge &operator=(const VaviPinsBridge &) = delete;

    const Document &document() const { return *m_document; }
    const kit::PinPictures &pictures() const { return m_pictures; }

    QSet<QUuid> pinnedIDs() const override;
    // The pins newest first, as stored.
    QList<kit::PinRecord> pins() const override;
    std::optional<VaviItem> item(const kit::PinRecord &record) const override;
    void setOnChange(std::function<void()> onChange) override { m_onChange = std::move(onChange); }
    std::optional<QByteArray> pinImageData(const QUuid &id) const override;
    bool pin(const VaviItem &item, const std::optional<QByteArray> &imageData) override;
    void unpin(const QUuid &id) override;
    void removeAll() override;

    // The record a copy pins as, dated now; nothing for a copy that cannot be a pin.
    std::optional<kit::PinRecord> record(const VaviItem &item) const;
    // The copy a record stands for, with the record's id; nothing for a record of no use.
    static std::optional<VaviItem> itemFor(const kit::PinRecord &record);

private:
    // Before the document, which reads it until it is destroyed.
    std::shared_ptr<kit::Clock> m_clock;
    kit::PinPictures m_pictures;
    std::function<void()> m_onChange;
    // Owned here and destroyed first, so its change hook never outlives the bridge it calls.
    std::unique_ptr<Document> m_document;
};

} // namespace vavi
