/*
 * Edits the pin list in memory and converts it to and from JSON. Reading splits an object into the
 * version, the pins and a remainder held in unknown; writing starts from that remainder and puts
 * the other two back, so members not understood here survive. The list stays newest first because
 * insertion prepends, and the size cap is applied there alone.
 */
#include "kit/foundation/ClipboardPins.h"

#include "kit/foundation/Graphemes.h"
#include "kit/foundation/TextSpaces.h"

#include <QCryptographicHash>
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
    // A list read with 40 pins keeps them all until an insert; a new, non-duplicate pin then makes
    // 41, and the 11 oldest are returned.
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
    // A missing or unreadable version counts as 1, as do 0 and negatives; a higher one such as 7
    // is kept and written back.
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

std::optional<QUrl> ClipboardPins::linkURL(QStringView text)
{
    const QStringView trimmed = trimmedWhiteSpaceAndNewlines(text);
    // Cheap bound first: a cluster is at least one code unit.
    if (trimmed.size() > 2047 && graphemeCount(trimmed) > 2047)
        return std::nullopt;
    if (std::any_of(trimmed.begin(), trimmed.end(), [](QChar c) { return isWhiteSpaceOrNewline(c.unicode()); }))
        return std::nullopt;
    const QUrl url(trimmed.toString(), QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    if ((scheme != u"http" && scheme != u"https") || url.host().isEmpty())
        return std::nullopt;
    return url;
}

QUuid ClipboardPins::stableID(const QString &key)
{
    QByteArray digest = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).left(16);
    // Sets the UUID version to 5 and, below, the variant bits to binary 10: 0xFF becomes 0x5F here
    // and 0xBF there. Changing either step would give existing keys different ids.
    digest[6] = static_cast<char>((static_cast<uchar>(digest[6]) & 0x0F) | 0x50);
    digest[8] = static_cast<char>((static_cast<uchar>(digest[8]) & 0x3F) | 0x80);
    return QUuid::fromRfc4122(digest);
}

} // namespace kit
