#pragma once

#include "core/records/VaviItem.h"
#include "kit/foundation/PinRecord.h"

#include <QList>
#include <QSet>
#include <QUuid>

#include <functional>
#include <optional>

namespace vavi {

// What the engine reads of the pins shared with the sibling application: which ids are
// pinned, the pin records in their stored order, a record made back into a copy, and a hook
// the pins call whenever they change (on the main thread). The pins bridge over the shared
// "clipboard-pins" document implements it.
class VaviPinsSource {
public:
    virtual ~VaviPinsSource() = default;

    virtual QSet<QUuid> pinnedIDs() const = 0;
    virtual QList<kit::PinRecord> pins() const = 0;
    // The copy a record stands for; nothing for a record that makes no copy.
    virtual std::optional<VaviItem> item(const kit::PinRecord &record) const = 0;
    // Replaces the hook; an empty function removes it.
    virtual void setOnChange(std::function<void()> onChange) = 0;
};

} // namespace vavi
