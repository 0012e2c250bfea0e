#pragma once

#include "kit/foundation/Date.h"

#include <QByteArray>
#include <QJsonValue>
#include <QString>

#include <expected>
#include <optional>

namespace kit {

// What every process sharing a document agrees on: the folder, the names of a document's
// files, the envelope {"revision","value"} of a document file, the move aside of a file
// that cannot be read, and the name of the change notification.
class SharedDocuments {
public:
    static constexpr QLatin1StringView changedNotification{"app.orlanthe.shared.changed"};

    // An extra folder level and prefix of the notification object; test builds set it to
    // keep their documents apart from the user's. Set once at start-up.
    static std::optional<QString> namespaceName();
    static void setNamespace(std::optional<QString> name);

    // Takes the place of the user's data folder as the base of the folder.
    static std::optional<QString> folderOverride();
    static void setFolderOverride(std::optional<QString> folder);

    // "<base>/Pellmar/Shared[/<namespace>]", created with mode 0700 when missing (a failure is
    // ignored). Worked out afresh at every call.
    static QString folder();

    // The object of a document's change notification: the name, or "<namespace>/<name>".
    static QString documentKey(const QString &name);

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

    // Moves an undecodable file aside under its quarantine name; a name already taken gets
    // " 2", " 3", ... so an earlier quarantined file is never overwritten. Failures are ignored.
    static void quarantine(const QString &path, const QString &name);

    // Compact JSON with the keys of every object sorted; nothing when the value holds a
    // number that is not finite.
    static std::optional<QByteArray> encodeEnvelope(qint64 revision, const QJsonValue &value);

    static bool writeEnvelope(const QString &path, qint64 revision, const QJsonValue &value);
};

} // namespace kit
