#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

// A session bus of a test's own (a dbus-daemon it starts and ends), for services that must not
// meet those of the bus the tests run under, such as a fake Secret Service beside the real
// keyring. It starts no service on demand: a name is owned only by what the test starts.
class PrivateSessionBus {
public:
    PrivateSessionBus();
    ~PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus &) = delete;
    PrivateSessionBus &operator=(const PrivateSessionBus &) = delete;

    // The bus's address, or empty when the daemon did not start.
    const QString &address() const { return m_address; }

    // The test's environment with this bus as the session bus, for the processes it starts.
    QProcessEnvironment environment() const;

    // Waits, a bounded time, until a process owns `name` on this bus.
    bool waitForName(const QString &name) const;

private:
    QProcess m_daemon;
    QString m_address;
};
