#pragma once

#include "kit/documents/pins/ClipboardPins.h"
#include "kit/foundation/Date.h"
#include "kit/documents/pins/PinPictures.h"
#include "kit/documents/common/SharedFolder.h"
#include "kit/files/UserDefaults.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

namespace kit {

// The one-time import of the pins earlier programs kept: the text pins of the widgets'
// list and the pins, pictures included, of the sibling's own folder.
struct ClipboardPinsImport {
    static constexpr QLatin1StringView legacyOstrelDomain{"app.orlanthe.ostrel"};
    static constexpr QLatin1StringView legacyWidgetsKey{"widgets"};

    // The earlier stores. Under a test namespace they are named by the keys
    // "legacyOstrelDomain" and "legacyCorvelClipboard" of the application's own defaults.
    static std::optional<QByteArray> legacyWidgetList(const UserDefaults &ownDefaults, const SharedFolder &folder);
    static std::optional<QString> legacyCorvelFolder(const UserDefaults &ownDefaults, const SharedFolder &folder);

    // The pins of both stores merged, newest first and capped; their pictures are copied to
    // `pictures`. Nothing when neither store gives a pin.
    static std::optional<ClipboardPins> migrate(const std::optional<QByteArray> &widgets,
                                                const std::optional<QString> &corvelFolder,
                                                const PinPictures &pictures, Date now);
    struct CorvelPins {
        QList<PinRecord> pins;
        QHash<QUuid, QString> pictures;
    };
    static CorvelPins corvelPins(const QString &folder);
    static QList<PinRecord> widgetPins(const QByteArray &widgets, Date now);
};

} // namespace kit
