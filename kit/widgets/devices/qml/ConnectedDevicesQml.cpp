/*
 * Presents the monitor's devices to QML as plain lists and maps, and passes views' demands on to
 * it. No copy is kept here: a read of the devices asks the monitor and converts what it holds at
 * that moment. Changes travel the other way as signals, which prompt bindings to read again.
 */
#include "kit/widgets/devices/qml/ConnectedDevicesQml.h"

#include "kit/widgets/devices/ConnectedDevicesMonitor.h"

#include <QVariantMap>

namespace kit {

namespace {

// An absent label or symbol becomes an invalid QVariant, which QML sees as undefined, so the map
// has the same keys for every level.
QVariant connectedLevelMap(const ConnectedDevice &device, ConnectedDevice::Part part, const ConnectedDevice::Level &level)
{
    const std::optional<QString> label = ConnectedDevice::shortLabel(part);
    const std::optional<QString> symbol = device.symbol(part);
    return QVariantMap{{QStringLiteral("part"), enumName(part)},
                       {QStringLiteral("shortLabel"), label ? QVariant(*label) : QVariant()},
                       {QStringLiteral("percent"), level.percent},
                       {QStringLiteral("isCharging"), level.isCharging},
                       {QStringLiteral("tone"), enumName(ConnectedDevice::toneOf(level))},
                       {QStringLiteral("symbol"), symbol ? QVariant(*symbol) : QVariant()}};
}

} // namespace

ConnectedDevicesQml::ConnectedDevicesQml(ConnectedDevicesMonitor &monitor, QObject *parent) : QObject(parent), m_monitor(monitor)
{
    // Signal is joined to signal, so views are told whenever the monitor speaks; nothing here
    // compares the old list with the new.
    connect(&m_monitor, &ConnectedDevicesMonitor::devicesChanged, this, &ConnectedDevicesQml::devicesChanged);
    connect(&m_monitor, &ConnectedDevicesMonitor::hasReadChanged, this, &ConnectedDevicesQml::hasReadChanged);
}

QVariantList ConnectedDevicesQml::devices() const
{
    QVariantList devices;
    for (const ConnectedDevice &device : m_monitor.devices()) {
        QVariantList levels;
        for (const auto &[part, level] : device.partLevels())
            levels.append(connectedLevelMap(device, part, level));
        // The summary takes the same map form as a level, under the main part, so a view can show
        // both alike; without one the value is invalid.
        const std::optional<ConnectedDevice::Level> summary = device.summaryLevel();
        devices.append(QVariantMap{{QStringLiteral("id"), device.id},
                                   {QStringLiteral("name"), device.name},
                                   {QStringLiteral("kind"), enumName(device.kind)},
                                   {QStringLiteral("label"), kindLabel(device.kind)},
                                   {QStringLiteral("symbol"), kindSymbol(device.kind)},
                                   {QStringLiteral("summary"), summary ? connectedLevelMap(device, ConnectedDevice::Part::main, *summary) : QVariant()},
                                   {QStringLiteral("levels"), levels}});
    }
    return devices;
}

bool ConnectedDevicesQml::hasRead() const
{
    return m_monitor.hasRead();
}

void ConnectedDevicesQml::demand(const QString &key, bool wanted)
{
    m_monitor.demand(key, wanted);
}

} // namespace kit
