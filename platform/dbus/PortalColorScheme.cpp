#include "platform/dbus/PortalColorScheme.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QTimer>

#include <utility>

namespace platform {

PortalColorScheme::PortalColorScheme(const QDBusConnection &bus, int replyTimeoutMs, QObject *parent)
    : QObject(parent), m_bus(bus), m_replyTimeoutMs(replyTimeoutMs)
{
}

PortalColorScheme::~PortalColorScheme()
{
    if (m_handler && m_bus.isConnected())
        m_bus.disconnect(QString(service), QString(path), QString(interface), QStringLiteral("SettingChanged"), this,
                         SLOT(settingChanged(QString, QString, QDBusVariant)));
}

kit::HouseScheme PortalColorScheme::schemeFrom(const QVariant &value)
{
    // Read answers a variant holding a variant; SettingChanged carries one level. A few
    // levels are unwrapped, never an unbounded chain.
    QVariant inner = value;
    for (int depth = 0; depth < 4 && inner.metaType() == QMetaType::fromType<QDBusVariant>(); ++depth)
        inner = qvariant_cast<QDBusVariant>(inner).variant();
    if (inner.metaType() == QMetaType::fromType<uint>() && inner.toUInt() == 1)
        return kit::HouseScheme::dark;
    return kit::HouseScheme::light;
}

void PortalColorScheme::follow(Handler handler)
{
    m_handler = std::move(handler);
    if (!m_bus.isConnected()) {
        // Told later, as the interface promises, never from inside this call.
        QTimer::singleShot(0, this, [this] { tell(kit::HouseScheme::light); });
        return;
    }
    m_bus.connect(QString(service), QString(path), QString(interface), QStringLiteral("SettingChanged"), this,
                  SLOT(settingChanged(QString, QString, QDBusVariant)));

    QDBusMessage read = QDBusMessage::createMethodCall(QString(service), QString(path), QString(interface),
                                                       QStringLiteral("Read"));
    read << QString(settingsNamespace) << QString(key);
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(read, m_replyTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *call) {
        call->deleteLater();
        // A change heard while the read was under way is newer than its answer.
        if (m_heardChange)
            return;
        const QDBusMessage reply = call->reply();
        if (call->isError() || reply.arguments().size() != 1) {
            tell(kit::HouseScheme::light);
            return;
        }
        tell(schemeFrom(reply.arguments().constFirst()));
    });
}

void PortalColorScheme::settingChanged(const QString &changedNamespace, const QString &changedKey,
                                       const QDBusVariant &value)
{
    if (changedNamespace != settingsNamespace || changedKey != key)
        return;
    m_heardChange = true;
    tell(schemeFrom(QVariant::fromValue(value)));
}

void PortalColorScheme::tell(kit::HouseScheme scheme)
{
    if (m_handler)
        m_handler(scheme);
}

} // namespace platform
