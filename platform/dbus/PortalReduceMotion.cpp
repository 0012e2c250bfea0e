#include "platform/dbus/PortalReduceMotion.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace platform {

PortalReduceMotion::PortalReduceMotion(const QDBusConnection &bus, int replyTimeoutMs, QObject *parent)
    : QObject(parent), m_bus(bus)
{
    if (!m_bus.isConnected())
        return;
    m_bus.connect(QString(service), QString(path), QString(interface), QStringLiteral("SettingChanged"), this,
                  SLOT(settingChanged(QString, QString, QDBusVariant)));

    QDBusMessage read = QDBusMessage::createMethodCall(QString(service), QString(path), QString(interface),
                                                       QStringLiteral("Read"));
    read << QString(settingsNamespace) << QString(key);
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(read, replyTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *call) {
        call->deleteLater();
        // A change heard while the read was under way is newer than its answer.
        if (m_heardChange || call->isError())
            return;
        const QDBusMessage reply = call->reply();
        if (reply.arguments().size() == 1)
            set(reducesMotion(reply.arguments().constFirst()));
    });
}

PortalReduceMotion::~PortalReduceMotion()
{
    if (m_bus.isConnected())
        m_bus.disconnect(QString(service), QString(path), QString(interface), QStringLiteral("SettingChanged"), this,
                         SLOT(settingChanged(QString, QString, QDBusVariant)));
}

bool PortalReduceMotion::reducesMotion(const QVariant &value)
{
    // Read answers a variant holding a variant; SettingChanged carries one level. A few
    // levels are unwrapped, never an unbounded chain.
    QVariant inner = value;
    for (int depth = 0; depth < 4 && inner.metaType() == QMetaType::fromType<QDBusVariant>(); ++depth)
        inner = qvariant_cast<QDBusVariant>(inner).variant();
    return inner.metaType() == QMetaType::fromType<bool>() && !inner.toBool();
}

void PortalReduceMotion::settingChanged(const QString &changedNamespace, const QString &changedKey,
                                        const QDBusVariant &value)
{
    if (changedNamespace != settingsNamespace || changedKey != key)
        return;
    m_heardChange = true;
    set(reducesMotion(QVariant::fromValue(value)));
}

void PortalReduceMotion::set(bool reduce)
{
    if (m_reduceMotion == reduce)
        return;
    m_reduceMotion = reduce;
    Q_EMIT reduceMotionChanged(reduce);
}

} // namespace platform
