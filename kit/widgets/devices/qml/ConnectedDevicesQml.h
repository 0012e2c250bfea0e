#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace kit {

class ConnectedDevicesMonitor;

// The connected accessories for views: `devices` is a list of maps (`id`, `name`, `kind`,
// `label`, `symbol`, `summary` and `levels`, each level a map of `part`, `shortLabel`,
// `percent`, `isCharging`, `tone` and `symbol`) in the file manager's order. A view holds its
// wish with `demand` while it is shown.
class ConnectedDevicesQml final : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(ConnectedDevices)
    QML_UNCREATABLE("made by the host around its connected-devices monitor")
    Q_PROPERTY(QVariantList devices READ devices NOTIFY devicesChanged)
    Q_PROPERTY(bool hasRead READ hasRead NOTIFY hasReadChanged)
public:
    // `monitor` must outlive this object.
    explicit ConnectedDevicesQml(ConnectedDevicesMonitor &monitor, QObject *parent = nullptr);

    QVariantList devices() const;
    bool hasRead() const;
    Q_INVOKABLE void demand(const QString &key, bool wanted);

Q_SIGNALS:
    void devicesChanged();
    void hasReadChanged();

private:
    ConnectedDevicesMonitor &m_monitor;
};

} // namespace kit
