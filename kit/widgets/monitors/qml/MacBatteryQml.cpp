/*
 * Presents the battery monitor to QML as one map holding both raw values and finished texts. The
 * map is built from the monitor's current status on each read, and the monitor's change signal is
 * passed on so that bindings read it again. Demand goes straight through to the monitor, and
 * nothing is cached here.
 */
#include "kit/widgets/monitors/qml/MacBatteryQml.h"

#include "kit/widgets/monitors/MacBatteryMonitor.h"

#include <QLocale>
#include <QVariantMap>

namespace kit {

namespace {

// An invalid `QVariant` reaches QML as undefined, so a view can tell an unknown value from a real
// 0.
QVariant optionalValue(const std::optional<int> &value)
{
    return value ? QVariant(*value) : QVariant();
}

} // namespace

MacBatteryQml::MacBatteryQml(MacBatteryMonitor &monitor, QObject *parent) : QObject(parent), m_monitor(monitor)
{
    connect(&m_monitor, &MacBatteryMonitor::statusChanged, this, &MacBatteryQml::statusChanged);
}

QVariant MacBatteryQml::status() const
{
    const MacBatteryStatus &status = m_monitor.status();
    // The default locale is taken at each read, so the texts follow it only when the status is
    // read again.
    const QLocale locale;
    const std::optional<QString> time = status.timeText(locale);
    return QVariantMap{{QStringLiteral("hasBattery"), status.hasBattery},
                       {QStringLiteral("percent"), status.percent},
                       {QStringLiteral("isCharging"), status.isCharging},
                       {QStringLiteral("isPluggedIn"), status.isPluggedIn},
                       {QStringLiteral("isFullyCharged"), status.isFullyCharged},
                       {QStringLiteral("minutesLeft"), optionalValue(status.minutesLeft())},
                       {QStringLiteral("isEstimating"), status.isEstimating},
                       {QStringLiteral("isLowPowerMode"), status.isLowPowerMode},
                       {QStringLiteral("adapterWatts"), optionalValue(status.adapterWatts)},
                       {QStringLiteral("holding"), status.isHolding()},
                       {QStringLiteral("tone"), enumName(status.tone())},
                       {QStringLiteral("symbolName"), status.symbolName()},
                       {QStringLiteral("stateText"), status.stateText()},
                       {QStringLiteral("detailText"), status.detailText(locale)},
                       {QStringLiteral("timeText"), time ? QVariant(*time) : QVariant()},
                       {QStringLiteral("summary"), status.summary()}};
}

void MacBatteryQml::demand(const QString &key, bool active)
{
    m_monitor.demand(key, active);
}

} // namespace kit
