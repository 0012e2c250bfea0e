#pragma once

#include "kit/foundation/Date.h"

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
    };
    enum class ReadFailure { absent, undecodable };

    // The envelope of a document file: an object with an integer "revision" and a "value".
    static std::expected<Envelope, ReadFailure> readEnvelope(const QString &path);

    // Moves an undecodable file aside under its quarantine name for `now`; a name already taken
    // gets " 2", " 3", ... so an earlier quarantined file is never overwritten. Failures are
    // ignored.
    static void quarantine(const QString &path, const QString &name, Date now);

    // Compact JSON with the keys of every object sorted; nothing when the value holds a
    // number that is not finite.
    static std::optional<QByteArray> encodeEnvelope(qint64 revision, const QJsonValue &value);

    static bool writeEnvelope(const QString &path, qint64 revision, const QJsonValue &value);
};

} // namespace kit
