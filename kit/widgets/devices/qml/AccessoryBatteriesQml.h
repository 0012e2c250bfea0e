#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace kit {

class AccessoryBatteryMonitor;

// The accessories' batteries for views: `devices` is a list of maps (`id`, `name`, `kind`,
// `title`, `symbol`, `primary` and `parts`, each part a map of `role`, `label`, `percent`,
// `isCharging` and `symbol`) sorted by name. A view holds its demand with `demand` while it is
// shown.
class AccessoryBatteriesQml final : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(AccessoryBatteries)
    QML_UNCREATABLE("made by the host around its accessory-battery monitor")
    Q_PROPERTY(QVariantList devices READ devices NOTIFY devicesChanged)
    Q_PROPERTY(bool hasRead READ hasRead NOTIFY hasReadChanged)
public:
    // `monitor` must outlive this object.
    explicit AccessoryBatteriesQml(AccessoryBatteryMonitor &monitor, QObject *parent = nullptr);

    QVariantList devices() const;
    bool hasRead() const;
    Q_INVOKABLE void demand(const QString &key, bool active);

Q_SIGNALS:
    void devicesChanged();
    void hasReadChanged();

private:
    AccessoryBatteryMonitor &m_monitor;
};

} // namespace kit
