#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace kit {

class MacBatteryMonitor;

// The battery for views: `status` is a map of the status's fields with its texts (`stateText`,
// `detailText`, `timeText`, `summary`), `symbolName`, `tone` and `holding`. A view holds its
// demand with `demand` while it is shown.
class MacBatteryQml final : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(MacBattery)
    QML_UNCREATABLE("made by the host around its battery monitor")
    Q_PROPERTY(QVariant status READ status NOTIFY statusChanged)
public:
    // `monitor` must outlive this object.
    explicit MacBatteryQml(MacBatteryMonitor &monitor, QObject *parent = nullptr);

    QVariant status() const;
    Q_INVOKABLE void demand(const QString &key, bool active);

Q_SIGNALS:
    void statusChanged();

private:
    MacBatteryMonitor &m_monitor;
};

} // namespace kit
