#pragma once

#include "core/records/VaviItem.h"
#include "kit/documents/pins/PinRecord.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QUuid>

#include <functional>
#include <optional>

namespace vavi {

// What the engine reads and changes of the pins shared with the sibling application: which
// ids are pinned, the pin records in their stored order, a record made back into a copy, the
// pictures of image pins, pinning and unpinning, and a hook the pins call whenever they change
// (on the main thread). The pins bridge over the shared "clipboard-pins" document implements it.
class VaviPinsSource {
public:
    virtual ~VaviPinsSource() = default;

    virtual QSet<QUuid> pinnedIDs() const = 0;
    virtual QList<kit::PinRecord> pins() const = 0;
    // The copy a record stands for; nothing for a record that makes no copy.
    virtual std::optional<VaviItem> item(const kit::PinRecord &record) const = 0;
    // Replaces the hook; an empty function removes it.
    virtual void setOnChange(std::function<void()> onChange) = 0;

    // The bytes of an image pin's picture; nothing for an id that is not pinned, a pin that is
    // no picture, or a picture that cannot be read.
    virtual std::optional<QByteArray> pinImageData(const QUuid &id) const = 0;
    // Pins the copy first among the pins; an image copy needs its bytes. False, with nothing
    // changed, for a copy that cannot be a pin.
    virtual bool pin(const VaviItem &item, const std::optional<QByteArray> &imageData) = 0;
    // Removes the pin and its picture; an id that is not pinned changes nothing.
    virtual void unpin(const QUuid &id) = 0;
    // Removes every pin and every picture of one.
    virtual void removeAll() = 0;
};

} // namespace vavi
