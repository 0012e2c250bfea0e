#include "platform/keyring/LibSecretSession.h"

#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QLibrary>

#include <utility>

using namespace Qt::StringLiterals;

namespace platform {

namespace {

// libsecret's "disconnect the shared service": the next job connects and opens a session anew.
// It is looked up in the very library QtKeychain loads (by the same name and version), so it
// drops the connection QtKeychain's jobs use. Without libsecret there is nothing to drop.
using Disconnect = void (*)();

Disconnect libsecretDisconnect()
{
    static const Disconnect disconnect = [] {
        QLibrary library(u"secret-1"_s, 0);
        return reinterpret_cast<Disconnect>(library.resolve("secret_service_disconnect"));
    }();
    return disconnect;
}

} // namespace

LibSecretSession::LibSecretSession(QDBusConnection bus) : m_bus(std::move(bus)) {}

bool LibSecretSession::renewIfServiceChanged()
{
    QDBusConnectionInterface *daemon = m_bus.interface();
    if (!daemon)
        return false;
    // The bus itself answers this, not the keyring: it cannot hang on a keyring that does not.
    const QDBusReply<QString> reply = daemon->serviceOwner(u"org.freedesktop.secrets"_s);
    QString owner = reply.isValid() ? reply.value() : QString();
    const bool changed = m_asked && owner != m_owner;
    m_asked = true;
    m_owner = std::move(owner);
    if (!changed)
        return false;
    if (const Disconnect disconnect = libsecretDisconnect()) {
        disconnect();
        return true;
    }
    return false;
}

} // namespace platform
