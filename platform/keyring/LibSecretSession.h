#pragma once

#include <QDBusConnection>
#include <QString>

namespace platform {

// The Secret Service session QtKeychain reads and writes through. QtKeychain hands every job to
// libsecret, which keeps one connection to the service for the whole process and, with it, the
// session it opened there; it never opens another. When the keyring daemon is restarted (killed,
// then started again by the bus), that session no longer exists and every job fails with
// org.freedesktop.Secret.Error.NoSession until the process ends. So before each job the owner of
// the service's name is compared with the one the previous job met; when it changed, libsecret's
// connection is dropped and the job opens a new session with the service that runs now.
//
// Used on the keyring thread only, where QtKeychain runs every job.
class LibSecretSession {
public:
    explicit LibSecretSession(QDBusConnection bus);

    // Drops libsecret's connection when the service's owner is not the one the last call met.
    // Returns whether it did.
    bool renewIfServiceChanged();

private:
    QDBusConnection m_bus;
    // The unique name of the service's owner at the last call; empty when it had none or before
    // the first call.
    QString m_owner;
    bool m_asked = false;
};

} // namespace platform
