/*
 * Edits the shared list of pins and turns it to and from JSON, one PinRecord at a time. Members it
 * does not use go into `unknown` on reading, and writing starts from that object, so they survive
 * a rewrite. The edits that drop or take pins hand them back, so the caller can clean up what
 * belongs to them.
 */
#include "kit/documents/pins/ClipboardPins.h"

#include <QJsonArray>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kit {

QList<PinRecord> ClipboardPins::insert(const PinRecord &pin)
{
    pins.removeIf([&pin](const PinRecord &existing) { return existing.id == pin.id || existing.hasSameContent(pin); });
    pins.prepend(pin);
    if (pins.size() <= maxPins)
        return {};
    // The tail is copied before the resize destroys it: with 31 pins, this is the one at index 30.
    QList<PinRecord> cut = pins.mid(maxPins);
    pins.resize(maxPins);
    return cut;
}

std::optional<PinRecord> ClipboardPins::removePin(const QUuid &id)
{
    const auto found = std::find_if(pins.begin(), pins.end(), [&id](const PinRecord &pin) { return pin.id == id; });
    if (found == pins.end())
        return std::nullopt;
    PinRecord removed = *found;
    pins.erase(found);
    return removed;
}

QList<PinRecord> ClipboardPins::takePins()
{
    return std::exchange(pins, {});
}

json::Result<ClipboardPins> ClipboardPins::fromJson(const QJsonObject &object)
{
    ClipboardPins document;
    const json::Result<qint64> version = json::Codec<qint64>::read(object.value("version"_L1));
    // A missing, unreadable or too small version counts as 1, while a higher one, such as 3, is
    // kept and written back.
    document.version = std::max<qint64>(version.value_or(1), 1);
    const QJsonValue pins = object.value("pins"_L1);
    if (pins.isArray()) {
        // Elements that are not pins are stepped over; the others still count.
        for (const QJsonValue &element : pins.toArray()) {
            if (std::optional<PinRecord> pin = PinRecord::fromJson(element))
                document.pins.append(std::move(*pin));
        }
    }
    document.unknown = object;
    document.unknown.remove("version"_L1);
    document.unknown.remove("pins"_L1);
    return document;
}

QJsonObject ClipboardPins::toJson() const
{
    QJsonObject object = unknown;
    object.insert("version"_L1, version);
    QJsonArray list;
    for (const PinRecord &pin : pins)
        list.append(pin.toJson());
    object.insert("pins"_L1, list);
    return object;
}

} // namespace kit
