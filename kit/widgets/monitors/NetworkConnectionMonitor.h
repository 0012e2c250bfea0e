#pragma once

#include "kit/concurrency/Demand.h"
#include "kit/system/NetworkReachability.h"
#include "kit/widgets/monitors/NetworkConnection.h"

#include <QMetaObject>
#include <QObject>
#include <QString>

#include <optional>

namespace kit {

// Publishes the network path while at least one caller wants it: online, medium, expensive
// (metered) and constrained (no such notion on Linux: never). Path news of a watch that was
// stopped or replaced is dropped. A demonstration value shown in place of readings stops the
// watch. Made by the host; main thread only.
class NetworkConnectionMonitor final : public QObject {
    Q_OBJECT
public:
    // `reachability` must outlive the monitor.
    explicit NetworkConnectionMonitor(NetworkReachability &reachability, QObject *parent = nullptr);
    ~NetworkConnectionMonitor() override;

    const std::optional<NetworkConnection> &connection() const { return m_connection; }
    const std::optional<NetworkConnection> &demo() const { return m_demo; }
    void setDemo(std::optional<NetworkConnection> demo);

    void demand(const QString &key, bool wanted);
    bool isMonitoring() const { return m_watching; }

    // The connection a reachability path shows as.
    static NetworkConnection connectionOf(const NetworkReachability::Path &path);

Q_SIGNALS:
    void connectionChanged();

private:
    void reconsider();
    void start();
    void stop();
    void update(int generation);
    void publish(std::optional<NetworkConnection> connection);

    NetworkReachability &m_reachability;
    std::optional<NetworkConnection> m_connection;
    std::optional<NetworkConnection> m_demo;
    Demand<> m_wanted;
    QMetaObject::Connection m_watch;
    bool m_watching = false;
    int m_generation = 0;
};

} // namespace kit
