/*
 * Asks the Secret Service over D-Bus for items and secrets through blocking calls that share one
 * deadline. readUnlocked() runs the whole path: search() finds the items, typeOf() learns how the
 * first unlocked one is stored, secretOf() fetches its bytes, and Base64 is undone last. Every
 * request that needs an answer goes through call(), which turns bus errors and timeouts into a
 * Failure. Each reply has its signature checked before its arguments are taken apart. The object
 * keeps no state between reads except its bus connection.
 */
#include "platform/keyring/SecretServiceReader.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QVariant>

#include <algorithm>
#include <climits>
#include <utility>

using namespace Qt::StringLiterals;

namespace platform {

namespace {

const QString serviceName = u"org.freedesktop.secrets"_s;
const QString servicePath = u"/org/freedesktop/secrets"_s;
const QString serviceInterface = u"org.freedesktop.Secret.Service"_s;

QDBusMessage serviceCall(const QString &member)
{
    return QDBusMessage::createMethodCall(serviceName, servicePath, serviceInterface, member);
}

// Qt can only marshal the attribute map into a message once its type is registered with QtDBus.
// The static makes that happen once however many readers are built, and the constructor runs it
// before a search can be made.
void registerTypes()
{
    static const QMetaType registered = qDBusRegisterMetaType<SecretServiceReader::Attributes>();
    Q_UNUSED(registered);
}

} // namespace

SecretServiceReader::SecretServiceReader(QDBusConnection bus) : m_bus(std::move(bus))
{
    registerTypes();
}

std::expected<QDBusMessage, SecretServiceReader::Failure> SecretServiceReader::call(const QDBusMessage &message,
                                                                                     QDeadlineTimer deadline) const
{
    if (!m_bus.isConnected())
        return std::unexpected(Failure::noBus);
    // The remaining time is worked out anew for each call, so a chain of calls spends one budget.
    // With 3000 ms given and a search that took 1000 ms, the next call may wait 2000 ms. A
    // deadline already used up fails here without sending anything.
    const qint64 remaining = deadline.remainingTime();
    if (remaining == 0)
        return std::unexpected(Failure::noAnswer);
    // A deadline that never expires still gets the bus's own limit rather than none.
    const int timeout = remaining < 0 ? -1 : static_cast<int>(std::min<qint64>(remaining, INT_MAX));
    QDBusMessage reply = m_bus.call(message, QDBus::Block, timeout);
    if (reply.type() == QDBusMessage::ErrorMessage) {
        // An unowned service name is told apart from other errors, and a timeout also arrives as
        // an error message and becomes noAnswer.
        if (reply.errorName() == u"org.freedesktop.DBus.Error.ServiceUnknown")
            return std::unexpected(Failure::noService);
        return std::unexpected(Failure::noAnswer);
    }
    return reply;
}

std::expected<SecretServiceReader::Matches, SecretServiceReader::Failure>
SecretServiceReader::search(const Attributes &attributes, QDeadlineTimer deadline) const
{
    QDBusMessage message = serviceCall(u"SearchItems"_s);
    message << QVariant::fromValue(attributes);
    const auto reply = call(message, deadline);
    if (!reply)
        return std::unexpected(reply.error());
    // Two arrays of object paths are required here, which is what makes at(0) and at(1) below
    // valid. The first list is the unlocked items, the second the locked ones.
    if (reply->signature() != u"aoao")
        return std::unexpected(Failure::badAnswer);
    const QList<QVariant> lists = reply->arguments();
    return Matches{qdbus_cast<QList<QDBusObjectPath>>(lists.at(0)), qdbus_cast<QList<QDBusObjectPath>>(lists.at(1))};
}

// Makes up to four blocking calls, and a failure in any needed one gives nothing. The type is read
// before the secret, so a value whose encoding is unknown is never returned. For example, a secret
// "a2V5" comes back as "key" when the type is "base64", and as it stands otherwise.
std::optional<QByteArray> SecretServiceReader::readUnlocked(const Attributes &attributes,
                                                            QDeadlineTimer deadline) const
{
    const auto matches = search(attributes, deadline);
    if (!matches || matches->unlocked.isEmpty())
        return std::nullopt;
    const QDBusObjectPath &item = matches->unlocked.constFirst();
    const std::optional<QString> type = typeOf(item, deadline);
    if (!type)
        return std::nullopt;
    std::optional<QByteArray> secret = secretOf(item, deadline);
    if (!secret || *type != u"base64")
        return secret;
    // A value that is not Base64 is not a key QtKeychain wrote; QtKeychain's own read decides.
    auto decoded = QByteArray::fromBase64Encoding(*secret, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return *decoded;
}

// The item's "type" attribute; an item without one is plain text to QtKeychain, so that reads as
// an empty type.
std::optional<QString> SecretServiceReader::typeOf(const QDBusObjectPath &item, QDeadlineTimer deadline) const
{
    QDBusMessage get = QDBusMessage::createMethodCall(serviceName, item.path(), u"org.freedesktop.DBus.Properties"_s,
                                                      u"Get"_s);
    get << u"org.freedesktop.Secret.Item"_s << u"Attributes"_s;
    const auto reply = call(get, deadline);
    if (!reply || reply->signature() != u"v")
        return std::nullopt;
    const QVariant value = qvariant_cast<QDBusVariant>(reply->arguments().constFirst()).variant();
    // The dictionary inside the variant arrives still marshalled. Its signature is checked before
    // the cast because qdbus_cast has no way to report a mismatch.
    if (value.metaType() != QMetaType::fromType<QDBusArgument>())
        return std::nullopt;
    const auto argument = qvariant_cast<QDBusArgument>(value);
    if (argument.currentSignature() != u"a{ss}")
        return std::nullopt;
    return qdbus_cast<Attributes>(argument).value(u"type"_s);
}

// The secret travels unencrypted over the session bus ("plain"), which only the user's own
// processes can reach; the session is closed again at once.
std::optional<QByteArray> SecretServiceReader::secretOf(const QDBusObjectPath &item, QDeadlineTimer deadline) const
{
    QDBusMessage open = serviceCall(u"OpenSession"_s);
    open << u"plain"_s << QVariant::fromValue(QDBusVariant(QString()));
    const auto opened = call(open, deadline);
    if (!opened || opened->signature() != u"vo")
        return std::nullopt;
    const auto session = qdbus_cast<QDBusObjectPath>(opened->arguments().at(1));

    // Only items the search found unlocked are asked for: GetSecrets leaves out a locked item
    // rather than prompting, and nothing here ever asks to unlock one.
    QDBusMessage get = serviceCall(u"GetSecrets"_s);
    get << QVariant::fromValue(QList<QDBusObjectPath>{item}) << QVariant::fromValue(session);
    const auto secrets = call(get, deadline);

    const QDBusMessage close = QDBusMessage::createMethodCall(serviceName, session.path(),
                                                              u"org.freedesktop.Secret.Session"_s, u"Close"_s);
    // The close goes out before the reply is examined, so the session also ends when GetSecrets
    // failed or timed out. It is sent without waiting for an answer and so costs nothing of the
    // deadline.
    m_bus.send(close);

    if (!secrets || secrets->signature() != u"a{o(oayays)}")
        return std::nullopt;
    const auto argument = qvariant_cast<QDBusArgument>(secrets->arguments().constFirst());
    std::optional<QByteArray> found;
    argument.beginMap();
    // Each entry must be read field by field in the order of the signature, even the fields not
    // used, or the next read would start in the wrong place. If no entry has the item's path, the
    // result is nothing, which differs from an empty secret.
    while (!argument.atEnd()) {
        QDBusObjectPath path;
        QDBusObjectPath secretSession;
        QByteArray parameters;
        QByteArray value;
        QString contentType;
        argument.beginMapEntry();
        argument >> path;
        argument.beginStructure();
        argument >> secretSession >> parameters >> value >> contentType;
        argument.endStructure();
        argument.endMapEntry();
        if (path == item)
            found = std::move(value);
    }
    argument.endMap();
    return found;
}

} // namespace platform
