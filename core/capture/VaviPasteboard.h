#pragma once

#include "core/capture/PasteboardSnapshot.h"
#include "core/capture/VaviPasteboardAccess.h"
#include "core/capture/VaviPayload.h"

#include <QObject>
#include <QStringList>

#include <optional>

namespace vavi {

// The engine's only door to the clipboard. The system pasteboard implements it over the
// desktop's clipboard; tests use the fake. Every call is made on the main thread and returns
// without waiting on another program: a clipboard owner that never answers cannot stall it.
class VaviPasteboard : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    ~VaviPasteboard() override = default;

    // Moves whenever new content is put on the pasteboard, by any program including this one:
    // once per foreign copy and once per own write.
    virtual qint64 changeCount() const = 0;
    // The type identifiers of the current content, in the pasteboard's order.
    virtual QStringList types() const = 0;
    // Whether the system lets this program read other applications' copies.
    virtual VaviPasteboardAccess access() const = 0;
    // One read of the current content; none when the pasteboard holds nothing.
    virtual std::optional<PasteboardSnapshot> snapshot() = 0;
    // Replaces the content with the payload, adding the own marker type, the concealed type when
    // the payload is concealed and the source type when `sourceID` is given. Gives the change
    // count after the write.
    virtual qint64 write(const VaviPayload &payload, const std::optional<QString> &sourceID) = 0;

Q_SIGNALS:
    // The change count has moved. Lets the engine look at once instead of at its next poll;
    // the poll still runs, so a missed signal only delays a copy. Always emitted later from the
    // event loop, never from inside a call to the seam.
    void changed();
};

} // namespace vavi
