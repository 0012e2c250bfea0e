#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace kit {

class StartupDiskMonitor;

// The startup disk's room for views: `space` is a map of the value's fields with its texts
// (`freeText`, `totalText`) and grade (`level`, `isLow`, `usedFraction`), undefined until the
// first reading. A view holds its demand with `demand` while it is shown.
class StartupDiskQml final : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(StartupDisk)
    QML_UNCREATABLE("made by the host around its startup disk monitor")
    Q_PROPERTY(QVariant space READ space NOTIFY spaceChanged)
public:
    // `monitor` must outlive this object.
    explicit StartupDiskQml(StartupDiskMonitor &monitor, QObject *parent = nullptr);

    QVariant space() const;
    Q_INVOKABLE void demand(const QString &key, bool wanted);

Q_SIGNALS:
    void spaceChanged();

private:
    StartupDiskMonitor &m_monitor;
};

} // namespace kit
