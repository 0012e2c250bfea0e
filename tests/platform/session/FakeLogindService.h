#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

// Stand-ins for systemd-logind and the desktop's screen saver, served from their own connection
// to the test's session bus so that the code under test talks to them as to other processes.
namespace faketest {

inline const QString sessionPath = QStringLiteral("/org/freedesktop/login1/session/_32");

class FakeLogindManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
public:
    QStringList askedSessions;

public Q_SLOTS:
    QDBusObjectPath GetSession(const QString &id)
    {
        askedSessions.append(id);
        return QDBusObjectPath(sessionPath);
    }

Q_SIGNALS:
    void PrepareForSleep(bool start);
};

class FakeLogindSession : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Session")
    Q_PROPERTY(bool LockedHint MEMBER lockedHint)
    Q_PROPERTY(bool Active MEMBER active)
    Q_PROPERTY(qulonglong Timestamp MEMBER timestamp)
public:
    bool lockedHint = false;
    bool active = true;
    qulonglong timestamp = 0;

Q_SIGNALS:
    void Lock();
    void Unlock();
};

class FakeScreenSaver : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    bool active = false;

public Q_SLOTS:
    bool GetActive() { return active; }

Q_SIGNALS:
    void ActiveChanged(bool active);
};

class FakeLogindService {
public:
    FakeLogindService() : m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("fake-logind")))
    {
        const auto everything = QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals
                                | QDBusConnection::ExportAllProperties;
        m_bus.registerObject(QStringLiteral("/org/freedesktop/login1"), &manager, everything);
        m_bus.registerObject(sessionPath, &session, everything);
        m_bus.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), &screenSaver, everything);
        m_registered = m_bus.registerService(QStringLiteral("org.freedesktop.login1"))
                       && m_bus.registerService(QStringLiteral("org.freedesktop.ScreenSaver"));
    }

    ~FakeLogindService()
    {
        m_bus.unregisterObject(QStringLiteral("/org/freedesktop/login1"));
        m_bus.unregisterObject(sessionPath);
        m_bus.unregisterObject(QStringLiteral("/org/freedesktop/ScreenSaver"));
        m_bus.unregisterService(QStringLiteral("org.freedesktop.login1"));
        m_bus.unregisterService(QStringLiteral("org.freedesktop.ScreenSaver"));
        QDBusConnection::disconnectFromBus(QStringLiteral("fake-logind"));
    }

    bool isRegistered() const { return m_registered; }

    // logind announces property changes with the standard signal; Qt does not send it by itself.
    void setSessionProperty(const QString &name, const QVariant &value)
    {
        session.setProperty(name.toLatin1().constData(), value);
        QDBusMessage changed = QDBusMessage::createSignal(sessionPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                          QStringLiteral("PropertiesChanged"));
        changed << QStringLiteral("org.freedesktop.login1.Session") << QVariantMap{{name, value}} << QStringList();
        m_bus.send(changed);
    }

    FakeLogindManager manager;
    FakeLogindSession session;
    FakeScreenSaver screenSaver;

private:
    QDBusConnection m_bus;
    bool m_registered = false;
};

} // namespace faketest
