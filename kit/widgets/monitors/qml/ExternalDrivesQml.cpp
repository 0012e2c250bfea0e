/*
 * Presents the external drives monitor to QML as a list of plain maps and passes the views'
 * requests back to it. No drive state is held here: `drives` builds the list afresh from the
 * monitor on each read, and a change signal tells the views to read again. Ejecting goes the other
 * way, from an id to the listed drive the monitor expects.
 */
#include "kit/widgets/monitors/qml/ExternalDrivesQml.h"

#include "kit/widgets/monitors/ExternalDrivesMonitor.h"
#include "kit/widgets/monitors/StorageLevel.h"

#include <QVariantMap>

namespace kit {

namespace {

// Returns a copy, so the caller's drive does not depend on the monitor's list staying unchanged
// while the eject runs.
std::optional<ExternalDrive> listedDrive(const ExternalDrivesMonitor &monitor, const QString &id)
{
    for (const ExternalDrive &drive : monitor.drives()) {
        if (drive.id() == id)
            return drive;
    }
    return std::nullopt;
}

} // namespace

ExternalDrivesQml::ExternalDrivesQml(ExternalDrivesMonitor &monitor, QObject *parent) : QObject(parent), m_monitor(monitor)
{
    // The maps carry the `ejecting` and `refused` flags as well as the drives, so a change to
    // either set must also announce the list, or views would keep showing old flags.
    for (auto change : {&ExternalDrivesMonitor::drivesChanged, &ExternalDrivesMonitor::ejectingChanged, &ExternalDrivesMonitor::refusedChanged})
        connect(&m_monitor, change, this, &ExternalDrivesQml::drivesChanged);
}

QVariantList ExternalDrivesQml::drives() const
{
    QVariantList drives;
    for (const ExternalDrive &drive : m_monitor.drives()) {
        // The keys are what views look up by name; renaming one here breaks them without a compile
        // error.
        drives.append(QVariantMap{{QStringLiteral("id"), drive.id()},
                                  {QStringLiteral("name"), drive.name},
                                  {QStringLiteral("free"), drive.free},
                                  {QStringLiteral("total"), drive.total},
                                  {QStringLiteral("usedFraction"), drive.usedFraction()},
                                  {QStringLiteral("isLow"), drive.isLow()},
                                  {QStringLiteral("freeText"), storageSizeText(drive.free)},
                                  {QStringLiteral("totalText"), storageSizeText(drive.total)},
                                  {QStringLiteral("ejecting"), m_monitor.ejecting().contains(drive.id())},
                                  {QStringLiteral("refused"), m_monitor.refused().contains(drive.id())}});
    }
    return drives;
}

void ExternalDrivesQml::demand(const QString &key, bool wanted)
{
    m_monitor.demand(key, wanted);
}

void ExternalDrivesQml::eject(const QString &id)
{
    // The id is looked up at the time of the call, so a view still showing a drive that has left
    // the list causes no eject.
    if (const std::optional<ExternalDrive> drive = listedDrive(m_monitor, id))
        m_monitor.eject(*drive);
}

void ExternalDrivesQml::forceEject(const QString &id)
{
    if (const std::optional<ExternalDrive> drive = listedDrive(m_monitor, id))
        m_monitor.forceEject(*drive);
}

} // namespace kit
