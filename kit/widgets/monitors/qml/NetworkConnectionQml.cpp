/*
 * Presents a network connection monitor to QML as a property and a few callable functions. The
 * monitor's change signal is passed straight on, so a binding reads the property again and gets a
 * map built afresh from the monitor's current reading; no copy is kept here. Demands go the other
 * way, from the view to the monitor. The rate and graph functions don't touch the monitor.
 */
#include "kit/widgets/monitors/qml/NetworkConnectionQml.h"

#include "kit/widgets/monitors/NetworkConnectionMonitor.h"
#include "kit/widgets/monitors/NetworkSpeedText.h"

#include <QLocale>
#include <QVariantMap>

namespace kit {

NetworkConnectionQml::NetworkConnectionQml(NetworkConnectionMonitor &monitor, QObject *parent) : QObject(parent), m_monitor(monitor)
{
    connect(&m_monitor, &NetworkConnectionMonitor::connectionChanged, this, &NetworkConnectionQml::connectionChanged);
}

QVariant NetworkConnectionQml::connection() const
{
    const std::optional<NetworkConnection> &connection = m_monitor.connection();
    if (!connection)
        return {};
    return QVariantMap{{QStringLiteral("online"), connection->isOnline},
                       {QStringLiteral("medium"), enumName(connection->medium)},
                       {QStringLiteral("expensive"), connection->isExpensive},
                       {QStringLiteral("constrained"), connection->isConstrained},
                       {QStringLiteral("hotspot"), connection->isPersonalHotspot()},
                       {QStringLiteral("title"), connection->title()},
                       {QStringLiteral("symbolName"), connection->symbolName()}};
}

void NetworkConnectionQml::demand(const QString &key, bool wanted)
{
    m_monitor.demand(key, wanted);
}

QStringList NetworkConnectionQml::speedParts(double bytesPerSecond) const
{
    const auto [value, unit] = NetworkSpeedText::parts(bytesPerSecond, QLocale());
    return {value, unit};
}

double NetworkConnectionQml::graphTop(const QVariantList &series) const
{
    std::vector<std::vector<std::optional<double>>> samples;
    for (const QVariant &line : series) {
        std::vector<std::optional<double>> values;
        for (const QVariant &sample : line.toList()) {
            bool ok = false;
            const double value = sample.toDouble(&ok);
            // A sample that won't convert becomes an empty optional, not a zero, and keeps its
            // place in the line: 1, undefined, 3 is passed on as 1, none, 3.
            values.push_back(ok && sample.isValid() ? std::optional(value) : std::nullopt);
        }
        samples.push_back(std::move(values));
    }
    return NetworkGraphScale::top(samples);
}

} // namespace kit
