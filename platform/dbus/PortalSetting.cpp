/*
 * Reads one desktop portal setting over D-Bus and hands its values to a single handler. `follow`
 * subscribes to the change signal before it sends the asynchronous Read, so a change made between
 * the two is still heard. The answer and the signal both shed their variants in `unwrapped` and
 * end in `tell`, and a flag set by the signal decides whether the answer still counts.
 */
#include "platform/dbus/PortalSetting.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

#include <utility>

namespace platform {

PortalSetting::PortalSetting(kit::Scheduler &scheduler, const QDBusConnection &bus, QLatin1StringView settingsNamespace,
                             QLatin1StringView key, int replyTimeoutMs, QObject *parent)
    : QObject(parent), m_scheduler(scheduler), m_bus(bus), m_namespace(settingsNamespace), m_key(key),
      m_replyTimeoutMs(replyTimeoutMs)
{
}

PortalSetting::~PortalSetting()
{
    if (m_following)
        m_bus.disconnect(QString(service), QString(path), QString(interface), QStringLiteral("SettingChanged"), this,
                         SLOT(settingChanged(QString, QString, QDBusVariant)));
}

QVariant PortalSetting::unwrapped(const QVariant &value)
{
    QVariant inner = value;
    // A value wrapped twice comes out bare after two passes; one wrapped five times still has one
    // layer left.
    for (int depth = 0; depth < 4 && inner.metaType() == QMetaType::fromType<QDBusVariant>(); ++depth)
        inner = qvariant_cast<QDBusVariant>(inner).variant();
    return inner;
}

void PortalSetting::follow(Handler handler)
{
    m_handler = std::move(handler);
    if (!m_bus.isConnected()) {
        m_scheduler.after(0, this, [this] { tell(std::nullopt); }).detach();
        return;
    }
    m_following = m_bus.connect(QString(service), QString(path), QString(interface), QStringLiteral("SettingChanged"),
                                this, SLOT(settingChanged(QString, QString, QDBusVariant)));

    QDBusMessage read = QDBusMessage::createMethodCall(QString(service), QString(path), QString(interface),
                                                       QStringLiteral("Read"));
    read << QString(m_namespace) << QString(m_key);
    // The watcher is a child of this object, so destroying it while the read is pending also ends
    // the wait.
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(read, m_replyTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *call) {
        call->deleteLater();
        if (m_heardChange)
            return;
        const QDBusMessage reply = call->reply();
        // A timeout arrives as an error too. The size check also guards `constFirst`, which needs
        // a non-empty list.
        if (call->isError() || reply.arguments().size() != 1) {
            tell(std::nullopt);
            return;
        }
        tell(unwrapped(reply.arguments().constFirst()));
    });
}

void PortalSetting::settingChanged(const QString &changedNamespace, const QString &changedKey,
                                   const QDBusVariant &value)
{
    // The subscription names no setting, so changes of other settings arrive here as well. They
    // must be turned away before the flag is set, or one of them would suppress the pending
    // answer.
    if (changedNamespace != m_namespace || changedKey != m_key)
        return;
    m_heardChange = true;
    tell(unwrapped(QVariant::fromValue(value)));
}

void PortalSetting::tell(const std::optional<QVariant> &value)
{
    if (m_handler)
        m_handler(value);
}

} // namespace platform
