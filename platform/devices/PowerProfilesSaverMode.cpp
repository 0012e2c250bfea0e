/*
 * Follows one D-Bus property and reduces it to on or off. The constructor subscribes before it
 * asks for the present value, so a change between the two is not missed. Both the reply and the
 * change signal end in setProfile(), and m_heardChange makes a late reply give way to a change
 * already heard.
 */
#include "platform/devices/PowerProfilesSaverMode.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

namespace platform {

namespace {

constexpr int profileReplyTimeoutMs = 3000;

} // namespace

PowerProfilesSaverMode::PowerProfilesSaverMode(const QDBusConnection &bus, QObject *parent)
    : kit::PowerSaverMode(parent), m_bus(bus)
{
    m_bus.connect(QString(service), QString(path), QStringLiteral("org.freedesktop.DBus.Properties"),
                  QStringLiteral("PropertiesChanged"), this, SLOT(propertiesChanged(QString, QVariantMap, QStringList)));
    QDBusMessage get = QDBusMessage::createMethodCall(QString(service), QString(path), QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    get << QString(service) << QStringLiteral("ActiveProfile");
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(get, profileReplyTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *call) {
        // Deleted later because the watcher is still emitting its own signal here.
        call->deleteLater();
        const QDBusPendingReply<QDBusVariant> reply = *call;
        // A change heard while the read was under way is newer than its answer.
        if (!reply.isError() && !m_heardChange)
            setProfile(reply.value().variant().toString());
    });
}

void PowerProfilesSaverMode::propertiesChanged(const QString &interface, const QVariantMap &changed, const QStringList &)
{
    if (interface != service || !changed.contains(QStringLiteral("ActiveProfile")))
        return;
    m_heardChange = true;
    setProfile(changed.value(QStringLiteral("ActiveProfile")).toString());
}

void PowerProfilesSaverMode::setProfile(const QString &profile)
{
    const bool on = profile == QLatin1String("power-saver");
    // Going from "balanced" to "performance" leaves the mode off, so nothing is emitted; listeners
    // hear only real flips.
    if (on == m_on)
        return;
    m_on = on;
    Q_EMIT changed();
}

} // namespace platform
