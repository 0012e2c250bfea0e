/*
 * Keeps one key's demand on whichever monitor is set, moving it when the monitor changes and
 * passing it on in the form that monitor takes.
 */
#include "kit/widgets/dev/qml/DevDemand.h"

#include "kit/concurrency/DemandTarget.h"

namespace kit {

DevDemand::DevDemand(QQuickItem *parent) : DemandItem(parent)
{
    setKey(newViewKey());
}

DevDemand::~DevDemand()
{
    // Let go here, since the base's destructor can no longer reach this class's tell.
    release();
}

void DevDemand::setMonitor(QObject *monitor)
{
    if (m_monitor == monitor)
        return;
    // The old monitor must lose the key while m_monitor still points at it.
    release();
    m_monitor = monitor;
    Q_EMIT monitorChanged();
    follow();
}

void DevDemand::setFolders(const QStringList &folders)
{
    if (m_folders == folders)
        return;
    m_folders = folders;
    Q_EMIT foldersChanged();
    // A monitor of folders learns the new list under the same key.
    wantsChanged();
}

void DevDemand::tell(bool on)
{
    if (!m_monitor)
        return;
    if (auto *target = qobject_cast<DemandTarget *>(m_monitor.data()))
        target->demand(key(), on);
    else if (auto *folders = qobject_cast<FolderDemandTarget *>(m_monitor.data()))
        folders->demandFolders(key(), m_folders, on);
    else
        qWarning("DevDemand: %s takes no demands", m_monitor->metaObject()->className());
}

} // namespace kit
