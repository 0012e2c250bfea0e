#pragma once

#include "kit/documents/common/SharedDocumentError.h"
#include "kit/foundation/Date.h"
#include "kit/files/PrivateFile.h"

#include <QByteArray>
#include <QJsonValue>
#include <QString>

#include <expected>
#include <optional>

namespace kit {

// What every process sharing a document agrees on besides the folder (a SharedFolder): the
// names of a document's files, the envelope {"revision","value"} of a document file, the move
// aside of a file that cannot be read, and the name of the change notification.
class SharedDocuments {
public:
    static constexpr QLatin1StringView changedNotification{"app.orlanthe.shared.changed"};

    static QString documentPath(const QString &folder, const QString &name);
    static QString lockPath(const QString &folder, const QString &name);
    static QString quarantinePath(const QString &folder, const QString &name, Date now);

    struct Envelope {
        qint64 revision = 0;
        QJsonValue value;
        // The file it was read from, to make sure a later move aside takes that very file.
        FileIdentity identity;
    };
    // `absent`: no file, the document may be created. `unreadable`: something is there that
    // cannot be read (a folder, link or pipe in its place, no permission, an I/O error); it must
    // be kept and nothing written over it. `undecodable`: a file whose contents are of no use,
    // which may be moved aside.
    struct ReadFailure {
        enum class Reason { absent, unreadable, undecodable };
        Reason reason = Reason::absent;
        // What went wrong, for `unreadable` and `undecodable`.
        SharedDocumentError error;
        FileIdentity identity;
    };

    // The envelope of a document file: an object with an integer "revision" and a "value".
    // Opens no link and never waits on a pipe.
    static std::expected<Envelope, ReadFailure> readEnvelope(const QString &path);

    // Moves the undecodable file `identity` names aside under its quarantine name for `now`; a
    // name already taken gets " 2", " 3", ... so an earlier quarantined file is never
    // overwritten. The caller holds the document's lock. When `path` no longer names that file
    // (a writer replaced it since it was read) nothing is moved and the answer is failure, so a
    // good document is never taken away.
    [[nodiscard]] static std::expected<void, SharedDocumentError> quarantine(const QString &path, const QString &name, Date now,
                                                                const FileIdentity &identity);

    // Compact JSON with the keys of every object sorted; nothing when the value holds a
    // number that is not finite.
    static std::optional<QByteArray> encodeEnvelope(qint64 revision, const QJsonValue &value);

    // Replaces the document file through a temporary, first removing the temporaries killed
    // writers of it left. The caller holds the document's lock.
    [[nodiscard]] static std::expected<void, SharedDocumentError> writeEnvelope(const QString &path, qint64 revision,
                                                                              const QJsonValue &value);
};

} // namespace kit
