#include "platform/devices/UPowerSourceEvents.h"

namespace platform {

UPowerSourceEvents::UPowerSourceEvents(const QDBusConnection &bus, QObject *parent) : kit::PowerSourceEvents(parent)
{
    QDBusConnection connection(bus);
    // Every device's properties, the charge and state of a battery and the line power's
    // "Online" among them; an empty path matches every object of the service.
    connection.connect(QString(service), QString(), QStringLiteral("org.freedesktop.DBus.Properties"),
                       QStringLiteral("PropertiesChanged"), this, SLOT(heard()));
    for (const QString &member : {QStringLiteral("DeviceAdded"), QStringLiteral("DeviceRemoved")})
        connection.connect(QString(service), QStringLiteral("/org/freedesktop/UPower"), QString(service), member, this, SLOT(heard()));
}

void UPowerSourceEvents::heard()
{
    Q_EMIT changed();
}

} // namespace platform
