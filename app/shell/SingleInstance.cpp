#include "app/shell/SingleInstance.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QMetaObject>
#include <QPointer>

namespace app {

SingleInstance::SingleInstance(QDBusConnection bus, QString busName, QObject *parent)
    : QObject(parent), m_bus(std::move(bus)), m_busName(std::move(busName))
{
}

SingleInstance::~SingleInstance()
{
    if (m_ownsName)
        m_bus.unregisterService(m_busName);
    if (m_registered)
        m_bus.unregisterObject(QString(objectPath));
}

SingleInstance::Role SingleInstance::claim()
{
    if (!m_bus.isConnected() || !m_bus.interface())
        return Role::alone;
    // The object is there before the name, so a later start that sees the name finds it.
    m_registered = m_bus.registerObject(QString(objectPath), this, QDBusConnection::ExportScriptableSlots | QDBusConnection::ExportScriptableProperties);
    if (!m_registered)
        return Role::alone;
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply = m_bus.interface()->registerService(
        m_busName, QDBusConnectionInterface::DontQueueService, QDBusConnectionInterface::DontAllowReplacement);
    if (reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered) {
        m_ownsName = true;
        return Role::first;
    }
    m_bus.unregisterObject(QString(objectPath));
    m_registered = false;
    if (reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceNotRegistered)
        return Role::second;
    // The bus refused for another reason (a policy, a bad name): nothing guards this instance,
    // but a running history is better than none.
    return Role::alone;
}

int SingleInstance::askToReopen(QDBusConnection bus, const QString &busName, int timeoutMs)
{
    QDBusMessage call = QDBusMessage::createMethodCall(busName, QString(objectPath), QString(interfaceName),
                                                       QStringLiteral("Reopen"));
    const QDBusMessage reply = bus.call(call, QDBus::Block, timeoutMs);
    return reply.type() == QDBusMessage::ReplyMessage ? 0 : 1;
}

void SingleInstance::Reopen()
{
    ++m_reopens;
    // The caller gets its answer at once; the windows come forward on the next turn.
    QMetaObject::invokeMethod(
        this,
        [self = QPointer<SingleInstance>(this)] {
            if (self && self->onReopen)
                self->onReopen();
        },
        Qt::QueuedConnection);
}

} // namespace app
