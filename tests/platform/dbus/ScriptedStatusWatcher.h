#pragma once

#include "platform/dbus/DBusStatusNotifierItem.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QObject>
#include <QStringList>
#include <QTest>

// The desktop's status area as a StatusNotifierItem sees it, served from its own connection to
// the test's session bus.
namespace faketest {

// The desktop's status area as far as an item sees it: it writes down every registration.
class ScriptedWatcherObject : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
public:
    QStringList registrations;

public Q_SLOTS:
    void RegisterStatusNotifierItem(const QString &service) { registrations.append(service); }
};

// A watcher on a connection of its own, reached through the bus like another process.
class ScriptedWatcher {
public:
    ScriptedWatcher() : m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("scripted-sni-watcher")))
    {
        m_bus.registerObject(QString(platform::DBusStatusNotifierItem::watcherPath), &object, QDBusConnection::ExportAllSlots);
        registered = m_bus.registerService(QString(platform::DBusStatusNotifierItem::watcherService));
    }
    ~ScriptedWatcher()
    {
        m_bus.unregisterService(QString(platform::DBusStatusNotifierItem::watcherService));
        m_bus.unregisterObject(QString(platform::DBusStatusNotifierItem::watcherPath));
        QDBusConnection::disconnectFromBus(QStringLiteral("scripted-sni-watcher"));
    }
    ScriptedWatcher(const ScriptedWatcher &) = delete;
    ScriptedWatcher &operator=(const ScriptedWatcher &) = delete;

    // Calls a method of the item as the status area does, without waiting for it.
    void call(const QString &service, const QString &method, const QVariantList &arguments)
    {
        QDBusMessage message = QDBusMessage::createMethodCall(service, QString(platform::DBusStatusNotifierItem::itemPath),
                                                              QStringLiteral("org.kde.StatusNotifierItem"), method);
        message.setArguments(arguments);
        m_bus.asyncCall(message);
    }
    QVariant property(const QString &service, const QString &name)
    {
        QDBusMessage message = QDBusMessage::createMethodCall(service, QString(platform::DBusStatusNotifierItem::itemPath),
                                                              QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
        message << QStringLiteral("org.kde.StatusNotifierItem") << name;
        QDBusPendingCall pending = m_bus.asyncCall(message);
        if (!QTest::qWaitFor([&] { return pending.isFinished(); }, 5000))
            return {};
        const QList<QVariant> answer = pending.reply().arguments();
        return answer.isEmpty() ? QVariant() : answer.front().value<QDBusVariant>().variant();
    }
    bool serviceExists(const QString &service) const
    {
        return m_bus.interface()->isServiceRegistered(service).value();
    }

    ScriptedWatcherObject object;
    bool registered = false;

private:
    QDBusConnection m_bus;
};

} // namespace faketest
