/*
 * Follows the reachability service while some key demands it and no demonstration value is set,
 * and signals when the published connection changes. demand() and setDemo() both lead to
 * reconsider(), which starts or stops the watch to match. Readings pass through update() and
 * connectionOf() to publish(). Each start and stop raises a generation number, which lets update()
 * tell a late call of an earlier watch.
 */
#include "kit/widgets/monitors/NetworkConnectionMonitor.h"

namespace kit {

NetworkConnectionMonitor::NetworkConnectionMonitor(NetworkReachability &reachability, QObject *parent)
    : QObject(parent), m_reachability(reachability)
{
}

NetworkConnectionMonitor::~NetworkConnectionMonitor() = default;

NetworkConnection NetworkConnectionMonitor::connectionOf(const NetworkReachability::Path &path)
{
    if (!path.online)
        return NetworkConnection::offline();
    using Medium = NetworkConnection::Medium;
    const Medium used = [&path] {
        switch (path.medium) {
        case NetworkReachability::Medium::wifi:
            return Medium::wifi;
        case NetworkReachability::Medium::ethernet:
            return Medium::wired;
        case NetworkReachability::Medium::cellular:
            return Medium::cellular;
        case NetworkReachability::Medium::other:
            break;
        }
        return Medium::other;
    }();
    // The system names the one medium of its default route; nothing is known of the others.
    return NetworkConnection::make(true, used, path.metered, false);
}

void NetworkConnectionMonitor::demand(const QString &key, bool wanted)
{
    m_wanted.set(key, wanted);
    reconsider();
}

void NetworkConnectionMonitor::setDemo(std::optional<NetworkConnection> demo)
{
    const bool hadDemo = m_demo.has_value();
    m_demo = std::move(demo);
    if (m_demo) {
        // Stopping first outdates a queued reading, which could otherwise replace the
        // demonstration value.
        stop();
        publish(m_demo);
    } else if (hadDemo) {
        // The demonstration value is cleared before the watch resumes, so it is not taken for a
        // reading while the first one is pending.
        publish(std::nullopt);
        reconsider();
    }
}

void NetworkConnectionMonitor::reconsider()
{
    // A further demand during a watch changes nothing here, so the watch is not restarted.
    if (m_wanted.active() && !m_demo) {
        if (!m_watching)
            start();
    } else if (m_watching) {
        stop();
    }
}

void NetworkConnectionMonitor::start()
{
    const int generation = ++m_generation;
    m_watching = true;
    m_watch = connect(&m_reachability, &NetworkReachability::pathChanged, this, [this, generation] { update(generation); });
    // The first reading comes like every later one, after the caller's turn, as news of the watch.
    QMetaObject::invokeMethod(this, [this, generation] { update(generation); }, Qt::QueuedConnection);
}

void NetworkConnectionMonitor::stop()
{
    // Disconnecting does not take back the queued first reading; the raised number makes update()
    // drop it. The last published connection stays in place.
    ++m_generation;
    disconnect(m_watch);
    m_watching = false;
}

void NetworkConnectionMonitor::update(int generation)
{
    if (generation != m_generation)
        return;
    publish(connectionOf(m_reachability.path()));
}

void NetworkConnectionMonitor::publish(std::optional<NetworkConnection> connection)
{
    // An equal value sends no signal, so repeated path news with the same result goes unnoticed by
    // listeners.
    if (connection == m_connection)
        return;
    m_connection = std::move(connection);
    Q_EMIT connectionChanged();
}

} // namespace kit
