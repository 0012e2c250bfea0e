#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace kit {

class ExternalDrivesMonitor;

// The external drives for views: `drives` is a list of maps (`id`, `name`, `free`, `total`,
// `usedFraction`, `isLow`, `freeText`, `totalText`, `ejecting`, `refused`) in the file manager's
// order. A view holds its demand with `demand` and ejects a drive by its id.
class ExternalDrivesQml final : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(ExternalDrives)
    QML_UNCREATABLE("made by the host around its external drives monitor")
    Q_PROPERTY(QVariantList drives READ drives NOTIFY drivesChanged)
public:
    // `monitor` must outlive this object.
    explicit ExternalDrivesQml(ExternalDrivesMonitor &monitor, QObject *parent = nullptr);

    QVariantList drives() const;
    Q_INVOKABLE void demand(const QString &key, bool wanted);
    // An id that names no listed drive is ignored.
    Q_INVOKABLE void eject(const QString &id);
    Q_INVOKABLE void forceEject(const QString &id);

Q_SIGNALS:
    void drivesChanged();

private:
    ExternalDrivesMonitor &m_monitor;
};

} // namespace kit
