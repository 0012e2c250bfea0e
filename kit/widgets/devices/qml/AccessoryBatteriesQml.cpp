/*
 * Presents the battery monitor to QML by turning its typed devices into maps and lists. Nothing is
 * cached: each read of devices builds the list afresh from the monitor, and the monitor's change
 * signals are passed on so that bindings read again. Demands go the other way, straight to the
 * monitor.
 */
#include "kit/widgets/devices/qml/AccessoryBatteriesQml.h"

#include "kit/widgets/devices/AccessoryBatteryMonitor.h"

#include <QVariantMap>

namespace kit {

namespace {

QVariant accessoryPartMap(AccessoryBatteryKind kind, const AccessoryBattery::Part &part)
{
    // A role without a label gives an invalid QVariant, which QML sees as undefined, so the key is
    // present either way.
    const std::optional<QString> label = roleLabel(part.role);
    return QVariantMap{{QStringLiteral("role"), enumName(part.role)},
                       {QStringLiteral("label"), label ? QVariant(*label) : QVariant()},
                       {QStringLiteral("percent"), part.percent},
                       {QStringLiteral("isCharging"), part.isCharging},
                       {QStringLiteral("symbol"), partSymbol(kind, part.role)}};
}

} // namespace

AccessoryBatteriesQml::AccessoryBatteriesQml(AccessoryBatteryMonitor &monitor, QObject *parent) : QObject(parent), m_monitor(monitor)
{
    connect(&m_monitor, &AccessoryBatteryMonitor::devicesChanged, this, &AccessoryBatteriesQml::devicesChanged);
    connect(&m_monitor, &AccessoryBatteryMonitor::hasReadChanged, this, &AccessoryBatteriesQml::hasReadChanged);
}

QVariantList AccessoryBatteriesQml::devices() const
{
    QVariantList devices;
    // The monitor's order is kept as it is; no sorting is done here.
    for (const AccessoryBattery &battery : m_monitor.devices()) {
        QVariantList parts;
        for (const AccessoryBattery::Part &part : battery.parts)
            parts.append(accessoryPartMap(battery.kind, part));
        // A battery without a primary part still gets the key below, holding an invalid value, so
        // a view has to test it before reading its fields.
        const std::optional<AccessoryBattery::Part> primary = battery.primaryPart();
        devices.append(QVariantMap{{QStringLiteral("id"), battery.id},
                                   {QStringLiteral("name"), battery.name},
                                   {QStringLiteral("kind"), enumName(battery.kind)},
                                   {QStringLiteral("title"), kindTitle(battery.kind)},
                                   {QStringLiteral("symbol"), battery.symbol()},
                                   {QStringLiteral("primary"), primary ? accessoryPartMap(battery.kind, *primary) : QVariant()},
                                   {QStringLiteral("parts"), parts}});
    }
    return devices;
}

bool AccessoryBatteriesQml::hasRead() const
{
    return m_monitor.hasRead();
}

void AccessoryBatteriesQml::demand(const QString &key, bool active)
{
    m_monitor.demand(key, active);
}

} // namespace kit
