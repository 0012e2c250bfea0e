#pragma once

#include "kit/foundation/Json.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/foundation/PinRecord.h"
#include "kit/foundation/SharedDocument.h"
#include "kit/foundation/UserDefaults.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

namespace kit {

// The pins shared with the sibling applications: the value of the shared document
// "clipboard-pins", newest first. Members this program does not know, at the top and in
// every pin, are kept through every rewrite.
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
    static constexpr QLatin1StringView legacyOstrelDomain{"app.orlanthe.ostrel"};
    static constexpr QLatin1StringView legacyWidgetsKey{"widgets"};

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

    // The address when the whole text, trimmed, is one http or https link with a host.
    static std::optional<QUrl> linkURL(QStringView text);
    // A name-based UUID from the SHA-256 of the key's UTF-8 bytes.
    static QUuid stableID(const QString &key);

    // Pictures of image pins, one file per pin in "Pinned Images" beside the documents.
    static QString imagesFolder();
    static std::optional<QString> imageURL(const PinRecord &pin);
    static QString imageURL(const QUuid &id, const QString &type);
    static QString imageExtension(QStringView type);
    static bool writeImage(QByteArrayView bytes, const QString &path);
    static void removeImageFiles(const QList<PinRecord> &pins);
    // Deletes the pictures no image pin of this value refers to that are older than `age`
    // seconds; files whose names are not UUIDs are left alone.
    void sweepImages(Date now, double olderThanSeconds) const;

    // The shared document, with the pins of earlier programs imported when it has no file.
    using WidgetSource = std::function<std::optional<QByteArray>()>;
    using FolderSource = std::function<std::optional<QString>()>;
    static std::unique_ptr<SharedDocument<ClipboardPins>> openShared(NotificationCenter &center,
                                                                     const WidgetSource &legacyWidgets,
                                                                     const FolderSource &legacyFolder);
    // The earlier stores. Under a test namespace they are named by the keys
    // "legacyOstrelDomain" and "legacyCorvelClipboard" of the application's own defaults.
    static std::optional<QByteArray> legacyWidgetList(const UserDefaults &ownDefaults);
    static std::optional<QString> legacyCorvelFolder(const UserDefaults &ownDefaults);

    static std::optional<ClipboardPins> migrate(const std::optional<QByteArray> &widgets,
                                                const std::optional<QString> &folder, Date now);
    struct CorvelPins {
        QList<PinRecord> pins;
        QHash<QUuid, QString> pictures;
    };
    static CorvelPins corvelPins(const QString &folder);
    static QList<PinRecord> widgetPins(const QByteArray &widgets, Date now);
    static QString corvelImageExtension(QStringView type);

    friend bool operator==(const ClipboardPins &, const ClipboardPins &) = default;
};

} // namespace kit
