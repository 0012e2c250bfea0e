#include "kit/documents/notes/OpenSharedNotes.h"

#include "kit/files/PrivateFile.h"

namespace kit {

std::unique_ptr<SharedDocument<SharedNotes>> openSharedNotes(const SharedFolder &folder, NotificationCenter &center,
                                                             Clock &clock, const QString &widgetDomain,
                                                             const QString &corvelFile)
{
    const QString name(SharedNotes::name);
    bool imported = false;
    // The older file has the name the document takes, so opening the document moves it aside
    // as undecodable before the import could read it: it is read first. Read so, the document
    // itself gives no notes.
    const auto sharedFile = readPrivateFile(SharedNotes::legacyFileURL(folder));
    const auto importEarlierNotes = [&]() -> std::optional<SharedNotes> {
        QList<QuickNote> older;
        for (const auto &bytes : {sharedFile, readPrivateFile(corvelFile)}) {
            if (!bytes)
                continue;
            if (const auto notes = SharedNotes::legacyNotes(*bytes))
                older += *notes;
        }
        SharedNotes first = SharedNotes::legacyValue(SharedNotes::ostrelWidgets(widgetDomain), older, clock.now(), clock);
        // Nothing to bring over leaves the document without a file until its first edit.
        if (first.notes.isEmpty())
            return std::nullopt;
        imported = true;
        return first;
    };
    auto document = std::make_unique<SharedDocument<SharedNotes>>(folder, name, SharedNotes{}, center, clock, importEarlierNotes);
    if (imported)
        center.post(QString(SharedDocuments::changedNotification), folder.documentKey(name));
    return document;
}

} // namespace kit
