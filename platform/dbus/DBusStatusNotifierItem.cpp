#include "platform/dbus/DBusStatusNotifierItem.h"

#include "platform/dbus/StatusNotifierItemObject.h"

#include <QCoreApplication>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

#include <atomic>

using namespace Qt::StringLiterals;

namespace platform {

namespace {

// Each item of the process gets a bus name of its own, as the protocol asks.
QString nextServiceName()
{
    static std::atomic<int> count{0};
    return u"org.kde.StatusNotifierItem-%1-%2"_s.arg(QCoreApplication::applicationPid()).arg(++count);
}

} // namespace

DBusStatusNotifierItem::DBusStatusNotifierItem(const QDBusConnection &bus, QString id, int replyTimeoutMs,
                                               QObject *parent)
    : QObject(parent),
      m_bus(bus),
      m_replyTimeoutMs(replyTimeoutMs),
      m_serviceName(nextServiceName()),
      m_object(std::make_unique<StatusNotifierItemObject>(std::move(id))),
      m_watcher(QString(watcherService), bus, QDBusServiceWatcher::WatchForOwnerChange)
{
    qDBusRegisterMetaType<StatusNotifierPixmap>();
    qDBusRegisterMetaType<QList<StatusNotifierPixmap>>();
    // A status area that starts (or starts again) after the item was shown registers it then.
    connect(&m_watcher, &QDBusServiceWatcher::serviceRegistered, this, [this] {
        m_available = true;
        if (m_wanted)
            registerWithWatcher();
    });
    connect(&m_watcher, &QDBusServiceWatcher::serviceUnregistered, this, [this] { m_available = false; });
    if (!m_bus.isConnected())
        return;
    // Asked without waiting, so a slow bus never holds up the caller.
    QDBusMessage ask = QDBusMessage::createMethodCall(u"org.freedesktop.DBus"_s, u"/org/freedesktop/DBus"_s,
                                                     u"org.freedesktop.DBus"_s, u"NameHasOwner"_s);
    ask << QString(watcherService);
    auto *pending = new QDBusPendingCallWatcher(m_bus.asyncCall(ask, m_replyTimeoutMs), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *call) {
        const QDBusPendingReply<bool> reply = *call;
        if (reply.isValid() && reply.value())
            m_available = true;
        call->deleteLater();
    });
}

DBusStatusNotifierItem::~DBusStatusNotifierItem()
{
    withdraw();
}

bool DBusStatusNotifierItem::isAvailable() const
{
    return m_available;
}

void DBusStatusNotifierItem::show(const QImage &icon, const QString &title)
{
    m_object->setAppearance(icon, title);
    m_wanted = true;
    if (!m_bus.isConnected())
        return;
    if (!m_objectRegistered)
        m_objectRegistered = m_bus.registerObject(QString(itemPath), m_object.get(),
                                                  QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties |
                                                      QDBusConnection::ExportAllSignals);
    m_bus.registerService(m_serviceName);
    registerWithWatcher();
}

void DBusStatusNotifierItem::withdraw()
{
    m_wanted = false;
    if (!m_bus.isConnected())
        return;
    // The watcher forgets an item whose name leaves the bus.
    m_bus.unregisterService(m_serviceName);
    if (m_objectRegistered)
        m_bus.unregisterObject(QString(itemPath));
    m_objectRegistered = false;
}

void DBusStatusNotifierItem::setActivationHandler(ActivationHandler handler)
{
    m_object->setActivationHandler(std::move(handler));
}

void DBusStatusNotifierItem::registerWithWatcher()
{
    QDBusMessage call = QDBusMessage::createMethodCall(QString(watcherService), QString(watcherPath),
                                                      QString(watcherService), u"RegisterStatusNotifierItem"_s);
    call << m_serviceName;
    // The answer is not waited for: a watcher that refuses or never answers leaves the item
    // unseen, and the next watcher to start is asked again.
    auto *pending = new QDBusPendingCallWatcher(m_bus.asyncCall(call, m_replyTimeoutMs), this);
    connect(pending, &QDBusPendingCallWatcher::finished, pending, &QObject::deleteLater);
}

} // namespace platform
