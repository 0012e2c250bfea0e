#pragma once

#include <QByteArray>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDeadlineTimer>
#include <QList>
#include <QMap>
#include <QString>

#include <expected>
#include <optional>

namespace platform {

// Asks the Secret Service (org.freedesktop.secrets) on a bus directly, with calls that can never
// show a prompt: it searches items by their attributes and reads the secrets of those the keyring
// already holds unlocked. It never calls Unlock, so a collection that was unlocked by other means
// (the login at a screen unlock, another program) is read at once while a prompt of QtKeychain may
// still be open. Every call is blocking and bounded by the caller's deadline, so it belongs on a
// worker thread. Secrets are never logged.
class SecretServiceReader {
public:
    using Attributes = QMap<QString, QString>;

    // The items whose attributes match, split as the service splits them.
    struct Matches {
        QList<QDBusObjectPath> unlocked;
        QList<QDBusObjectPath> locked;
    };

    enum class Failure {
        noBus,     // there is no bus to ask
        noService, // nothing owns the Secret Service's name on the bus
        noAnswer,  // the service answered with an error or not before the deadline
        badAnswer, // the answer was not of the documented shape
    };

    explicit SecretServiceReader(QDBusConnection bus);

    std::expected<Matches, Failure> search(const Attributes &attributes, QDeadlineTimer deadline) const;

    // The secret of the first unlocked item that matches, as QtKeychain stored it: an item whose
    // "type" attribute is "base64" holds its bytes in Base64 and is decoded. Nothing when no
    // unlocked item matches or the service cannot be asked in time: that is not "not stored",
    // since the item may be in a locked collection.
    std::optional<QByteArray> readUnlocked(const Attributes &attributes, QDeadlineTimer deadline) const;

private:
    std::optional<QByteArray> secretOf(const QDBusObjectPath &item, QDeadlineTimer deadline) const;
    std::optional<QString> typeOf(const QDBusObjectPath &item, QDeadlineTimer deadline) const;
    std::expected<QDBusMessage, Failure> call(const QDBusMessage &message, QDeadlineTimer deadline) const;

    QDBusConnection m_bus;
};

} // namespace platform
