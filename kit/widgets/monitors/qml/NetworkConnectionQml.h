#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace kit {

class NetworkConnectionMonitor;

// The network path for views: `connection` is a map (`online`, `medium`, `expensive`,
// `constrained`, `hotspot`, `title`, `symbolName`), undefined until the first reading. The
// throughput texts and the graph's scale are functions views call.
class NetworkConnectionQml final : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(NetworkConnection)
    QML_UNCREATABLE("made by the host around its network connection monitor")
    Q_PROPERTY(QVariant connection READ connection NOTIFY connectionChanged)
public:
    // `monitor` must outlive this object.
    explicit NetworkConnectionQml(NetworkConnectionMonitor &monitor, QObject *parent = nullptr);

    QVariant connection() const;
    Q_INVOKABLE void demand(const QString &key, bool wanted);

    // The value and unit of a rate in bytes per second, in the view's locale.
    Q_INVOKABLE QStringList speedParts(double bytesPerSecond) const;
    // The top of a graph of series of samples; a sample that is not a number is left out.
    Q_INVOKABLE double graphTop(const QVariantList &series) const;

Q_SIGNALS:
    void connectionChanged();

private:
    NetworkConnectionMonitor &m_monitor;
};

} // namespace kit
