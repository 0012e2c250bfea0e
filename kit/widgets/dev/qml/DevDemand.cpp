#include "kit/widgets/dev/qml/DevDemand.h"

#include "kit/foundation/UuidText.h"

#include <QQuickWindow>

using namespace Qt::StringLiterals;

namespace kit {

DevDemand::DevDemand(QQuickItem *parent)
    : QQuickItem(parent), m_key(u"view."_s + uuidText(QUuid::createUuid()))
{
}

DevDemand::~DevDemand()
{
    release();
}

void DevDemand::release()
{
    if (m_holding)
        tell(m_monitor, false);
    m_holding = false;
}

void DevDemand::setMonitor(QObject *monitor)
{
    if (m_monitor == monitor)
        return;
    if (m_holding)
        tell(m_monitor, false);
    m_holding = false;
    m_monitor = monitor;
    Q_EMIT monitorChanged();
    follow();
}

void DevDemand::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    Q_EMIT activeChanged();
    follow();
}

void DevDemand::setFolders(const QStringList &folders)
{
    if (m_folders == folders)
        return;
    m_folders = folders;
    Q_EMIT foldersChanged();
    // A monitor of folders learns the new list under the same key.
    if (m_holding)
        tell(m_monitor, true);
}

void DevDemand::componentComplete()
{
    QQuickItem::componentComplete();
    follow();
}

void DevDemand::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange) {
        // A window shown or hidden takes the item on or off screen with it.
        disconnect(m_windowShown);
        if (value.window)
            m_windowShown = connect(value.window, &QWindow::visibleChanged, this, &DevDemand::follow);
    }
    if (change == ItemVisibleHasChanged || change == ItemSceneChange)
        follow();
}

bool DevDemand::showing() const
{
    return isComponentComplete() && isVisible() && window() && window()->isVisible();
}

void DevDemand::follow()
{
    const bool on = m_monitor && m_active && showing();
    if (on == m_holding)
        return;
    m_holding = on;
    tell(m_monitor, on);
}

void DevDemand::tell(QObject *monitor, bool on) const
{
    if (!monitor)
        return;
    const QMetaObject *type = monitor->metaObject();
    if (type->indexOfMethod("demand(QString,bool)") >= 0) {
        QMetaObject::invokeMethod(monitor, "demand", Qt::DirectConnection, Q_ARG(QString, m_key), Q_ARG(bool, on));
    } else if (type->indexOfMethod("demandFolders(QString,QStringList,bool)") >= 0) {
        QMetaObject::invokeMethod(monitor, "demandFolders", Qt::DirectConnection, Q_ARG(QString, m_key),
                                  Q_ARG(QStringList, m_folders), Q_ARG(bool, on));
    } else {
        qWarning("DevDemand: %s takes no demands", type->className());
    }
}

} // namespace kit
