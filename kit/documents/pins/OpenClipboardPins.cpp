/*
 * Opens the shared pins document, giving it a callback that can supply a first value from the
 * earlier stores. The callback records in `imported` whether it found pins, and the flag is read
 * after the constructor returns, so listeners hear of an import once the document exists. The
 * callback refers to locals of the function, so it must run only during construction.
 */
#include "kit/documents/pins/OpenClipboardPins.h"

#include "kit/documents/pins/ClipboardPinsImport.h"
#include "kit/documents/pins/PinPictures.h"
#include "kit/documents/common/SharedDocuments.h"

#include <QFileInfo>

namespace kit {

std::unique_ptr<SharedDocument<ClipboardPins>> openClipboardPins(const SharedFolder &folder, NotificationCenter &center,
                                                                 const Clock &clock,
                                                                 const LegacyWidgetSource &legacyWidgets,
                                                                 const LegacyFolderSource &legacyFolder)
{
    const QString name(ClipboardPins::name);
    bool imported = false;
    const QString path = SharedDocuments::documentPath(folder.path(), name);
    const auto importEarlierPins = [&]() -> std::optional<ClipboardPins> {
        const QFileInfo file(path);
        // `exists` follows links and is false for a dangling one, so the second test is needed:
        // any entry at the path, even a broken link, stops the import.
        if (file.exists() || file.isSymLink())
            return std::nullopt;
        // An empty source function counts as a store that is not there.
        std::optional<ClipboardPins> result = ClipboardPinsImport::migrate(
            legacyWidgets ? legacyWidgets() : std::nullopt, legacyFolder ? legacyFolder() : std::nullopt,
            PinPictures(folder), clock.now());
        imported = result.has_value();
        return result;
    };
    auto document =
        std::make_unique<SharedDocument<ClipboardPins>>(folder, name, ClipboardPins{}, center, clock, importEarlierPins);
    if (imported)
        center.post(QString(SharedDocuments::changedNotification), folder.documentKey(name));
    return document;
}

} // namespace kit
