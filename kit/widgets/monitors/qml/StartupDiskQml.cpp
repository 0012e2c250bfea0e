/*
 * Presents a startup disk monitor to QML. The monitor's signal is passed on, and each read of the
 * property builds a new map from the monitor's current value, so nothing here can go stale. A
 * view's demand is handed to the monitor unchanged.
 */
#include "kit/widgets/monitors/qml/StartupDiskQml.h"

#include "kit/widgets/monitors/StartupDiskMonitor.h"

#include <QVariantMap>

namespace kit {

StartupDiskQml::StartupDiskQml(StartupDiskMonitor &monitor, QObject *parent) : QObject(parent), m_monitor(monitor)
{
    connect(&m_monitor, &StartupDiskMonitor::spaceChanged, this, &StartupDiskQml::spaceChanged);
}

QVariant StartupDiskQml::space() const
{
    const std::optional<StartupDiskSpace> &space = m_monitor.space();
    if (!space)
        return {};
    // The grade travels as its enum name, so QML compares text. `isLow` is worked out from the
    // free and total sizes, not read off `level`.
    return QVariantMap{{QStringLiteral("name"), space->name},
                       {QStringLiteral("free"), space->free},
                       {QStringLiteral("total"), space->total},
                       {QStringLiteral("empty"), space->empty},
                       {QStringLiteral("purgeable"), space->purgeable()},
                       {QStringLiteral("usedFraction"), space->usedFraction()},
                       {QStringLiteral("level"), enumName(space->level())},
                       {QStringLiteral("isLow"), storageIsLow(space->free, space->total)},
                       {QStringLiteral("freeText"), storageSizeText(space->free)},
                       {QStringLiteral("totalText"), storageSizeText(space->total)}};
}

void StartupDiskQml::demand(const QString &key, bool wanted)
{
    m_monitor.demand(key, wanted);
}

} // namespace kit
