#pragma once

#include "kit/concurrency/qml/DemandItem.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace kit {

// Holds a view's demand on a developer monitor: while the item is on screen (visible in a shown
// window) and `active`, its key is in the monitor's demands; off screen it is taken out. The key,
// "view." and an upper-case UUID, is made once and kept for the item's life. A monitor that
// reads folders (the repositories, a FolderDemandTarget) is handed `folders` with the key; every
// other monitor is a DemandTarget and takes `demand(key, active)`.
class DevDemand : public kit::DemandItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject *monitor READ monitor WRITE setMonitor NOTIFY monitorChanged)
    Q_PROPERTY(QStringList folders READ folders WRITE setFolders NOTIFY foldersChanged)
public:
    explicit DevDemand(QQuickItem *parent = nullptr);
    ~DevDemand() override;

    QObject *monitor() const { return m_monitor; }
    void setMonitor(QObject *monitor);
    const QStringList &folders() const { return m_folders; }
    void setFolders(const QStringList &folders);

Q_SIGNALS:
    void monitorChanged();
    void foldersChanged();

protected:
    bool hasTarget() const override { return m_monitor; }
    // A demand that carries more than the key tells its monitor itself.
    void tell(bool on) override;

private:
    QPointer<QObject> m_monitor;
    QStringList m_folders;
};

} // namespace kit
