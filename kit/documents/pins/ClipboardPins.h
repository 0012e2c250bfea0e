#pragma once

#include "kit/json/Json.h"
#include "kit/documents/pins/PinRecord.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

namespace kit {

// The pins shared with the sibling applications: the value of the shared document
// "clipboard-pins", newest first. Members this program does not know, at the top and in
// every pin, are kept through every rewrite. Their ids are PinIDs, their pictures
// PinPictures, the import of earlier stores ClipboardPinsImport, and `openClipboardPins`
// opens the document.
struct ClipboardPins {
    using PinRecord = kit::PinRecord;
    // Any JSON value, kept exactly as read (a 64-bit integer stays an integer).
    using AnyJSON = QJsonValue;

    static constexpr QLatin1StringView name{"clipboard-pins"};
    static constexpr qint64 currentVersion = 1;
    static constexpr qsizetype maxPins = 30;
    // In UTF-16 code units.
    static constexpr qsizetype maxTextLength = 200000;
    static constexpr qsizetype maxImageBytes = 16000000;
    static constexpr QLatin1StringView defaultImageType{"public.png"};

    qint64 version = currentVersion;
    QList<PinRecord> pins;
    QJsonObject unknown;

    // Puts the pin first after removing every pin with its id or its content, and returns
    // the pins the cap of 30 cut off, oldest last. Removed duplicates are not returned.
    QList<PinRecord> insert(const PinRecord &pin);
    std::optional<PinRecord> removePin(const QUuid &id);
    QList<PinRecord> takePins();

    // Fails only when the value is not an object; every other flaw is absorbed.
    static json::Result<ClipboardPins> fromJson(const QJsonObject &object);
    QJsonObject toJson() const;

    friend bool operator==(const ClipboardPins &, const ClipboardPins &) = default;
};

} // namespace kit
