/*
 * Holds the latest list of servers and announces it only when it differs from the one before. The
 * poller's callback starts a scan, the scan source hands its result to apply(), and the setters
 * there store it and emit the signals. Stopping a server signals the process and looks again after
 * a delay, so the list changes through a scan and not through the stop itself. In demo mode a
 * given list takes the place of scans, and stopping merely removes an entry from it.
 */
#include "kit/widgets/dev/LocalServersMonitor.h"

#include "kit/concurrency/Scheduler.h"
#include "kit/concurrency/BackgroundRun.h"
#include "kit/process/DevPoller.h"
#include "kit/widgets/dev/LocalServerScan.h"

#include <algorithm>
#include <csignal>
#include <iterator>

namespace kit {

namespace {

QVariantList items(const QList<LocalServer> &servers)
{
    QVariantList list;
    list.reserve(servers.size());
    for (const LocalServer &server : servers)
        list.append(QVariant::fromValue(server));
    return list;
}

QList<LocalServer> kept(const QList<LocalServer> &servers, bool service)
{
    QList<LocalServer> list;
    std::copy_if(servers.cbegin(), servers.cend(), std::back_inserter(list),
                 [service](const LocalServer &server) { return server.isService == service; });
    return list;
}

} // namespace

LocalServersMonitor::Scan LocalServersMonitor::direct()
{
    // The kernel's tables under /proc are what lsof reads too; reading them directly needs no
    // tool and no child process.
    return [](QObject *context, std::function<void(std::optional<QList<LocalServer>>)> done) {
        // This source always delivers a list, possibly an empty one that clears the servers shown;
        // none, which apply() takes as "keep the old list", does not come from here.
        runInBackground<std::optional<QList<LocalServer>>>(
            context, [] { return std::optional(LocalServerScan::scanDirect()); }, std::move(done));
    };
}

LocalServersMonitor::LocalServersMonitor(Scan scan, AppLauncher &launcher, PellmarActivity &activity,
                                         Scheduler &scheduler, const Clock &clock, QObject *parent)
    : QObject(parent), m_scan(std::move(scan)), m_launcher(launcher), m_activity(activity), m_scheduler(scheduler),
      m_clock(clock)
{
}

LocalServersMonitor::~LocalServersMonitor() = default;

QList<LocalServer> LocalServersMonitor::apps() const
{
    return kept(m_servers, false);
}

QList<LocalServer> LocalServersMonitor::services() const
{
    return kept(m_servers, true);
}

bool LocalServersMonitor::isPolling() const
{
    return m_poller && m_poller->isTicking();
}

bool LocalServersMonitor::isListed(const LocalServer &server) const
{
    // Compares process ids only, so a server still counts as listed while its process listens on
    // another port.
    return std::any_of(m_servers.cbegin(), m_servers.cend(),
                       [&](const LocalServer &each) { return each.pid == server.pid; });
}

QVariantList LocalServersMonitor::serverItems() const
{
    return items(m_servers);
}

QVariantList LocalServersMonitor::appItems() const
{
    return items(apps());
}

QVariantList LocalServersMonitor::serviceItems() const
{
    return items(services());
}

DevPoller &LocalServersMonitor::poller()
{
    // Made on first use, which is why isPolling() has to test for null.
    if (!m_poller)
        m_poller = std::make_unique<DevPoller>(interval, [this] { scan(); }, m_activity, m_clock);
    return *m_poller;
}

void LocalServersMonitor::demand(const QString &key, bool active)
{
    poller().demand(key, active);
}

void LocalServersMonitor::refresh()
{
    poller().lookNow();
}

void LocalServersMonitor::scan()
{
    // A scan asked for while one runs is dropped, not queued: the running one is as fresh.
    if (m_scanning || m_isDemo)
        return;
    // Set before the source is called: a source that answers at once runs apply() inside that
    // call, and setting the flag afterwards would leave it on and block later scans.
    setScanning(true);
    m_scan(this, [this](std::optional<QList<LocalServer>> servers) { apply(servers); });
}

void LocalServersMonitor::apply(const std::optional<QList<LocalServer>> &servers)
{
    // Must come before the demo check, or a scan that ends during demo mode would leave the flag
    // set and every later scan would be dropped.
    setScanning(false);
    // A scan already running when demo mode began changes nothing else.
    if (m_isDemo)
        return;
    setScanned(true);
    // A scan without a result still counts as done, but the previous list stays.
    if (servers)
        setServers(*servers);
}

void LocalServersMonitor::setServers(const QList<LocalServer> &servers)
{
    // The comparison covers the order as well as the fields, so it relies on the scan sorting its
    // result the same way each time.
    if (m_servers == servers)
        return;
    m_servers = servers;
    Q_EMIT serversChanged();
}

void LocalServersMonitor::setScanning(bool scanning)
{
    if (m_scanning == scanning)
        return;
    m_scanning = scanning;
    Q_EMIT scanningChanged();
}

void LocalServersMonitor::setScanned(bool scanned)
{
    if (m_scanned == scanned)
        return;
    m_scanned = scanned;
    Q_EMIT scannedChanged();
}

void LocalServersMonitor::open(const LocalServer &server)
{
    if (const std::optional<QUrl> url = server.url())
        m_launcher.openUrl(*url);
}

// True means that the stop was begun, not that the process has ended. The test for ids below 2
// keeps out process 1 and the values that address whole process groups.
bool LocalServersMonitor::stop(const LocalServer &server, Force force)
{
    if (m_isDemo) {
        // The id is copied because the server referred to may be gone when the delay ends.
        const QString id = server.id();
        m_scheduler
            .after(demoStopDelay, this,
                   [this, id] {
                       // Works on a copy so that setServers() sees a difference and emits the
                       // change.
                       QList<LocalServer> left = m_servers;
                       left.removeIf([&](const LocalServer &each) { return each.id() == id; });
                       setServers(left);
                   })
            .detach();
        return true;
    }
    // The process id alone may name another process by now; the identity the scan recorded is
    // checked against the process itself before anything is sent.
    if (server.pid < 2 || !server.identity || server.identity->pid != server.pid)
        return false;
    if (!server.identity->signal(force == Force::yes ? SIGKILL : SIGTERM))
        return false;
    // The delay gives the process time to close its sockets; one still listening then simply stays
    // in the list.
    m_scheduler.after(rescanDelay, this, [this] { poller().lookNow(); }).detach();
    return true;
}

const LocalServer *LocalServersMonitor::listed(const QString &id) const
{
    const auto found =
        std::find_if(m_servers.cbegin(), m_servers.cend(), [&](const LocalServer &server) { return server.id() == id; });
    // Points into m_servers, so it holds only until the list next changes.
    return found == m_servers.cend() ? nullptr : &*found;
}

void LocalServersMonitor::open(const QString &id)
{
    if (const LocalServer *server = listed(id))
        open(*server);
}

bool LocalServersMonitor::stop(const QString &id, bool force)
{
    const LocalServer *server = listed(id);
    // Passes a copy, so that the server outlives a change of the list during the call. An unknown
    // id gives false.
    return server && stop(LocalServer(*server), force ? Force::yes : Force::no);
}

void LocalServersMonitor::setDemo(const std::optional<QList<LocalServer>> &servers, bool scanned)
{
    const bool demo = servers.has_value();
    if (m_isDemo != demo) {
        m_isDemo = demo;
        Q_EMIT demoChanged();
    }
    // Leaving demo mode empties the list and clears the scanned state, so no demo server remains
    // while the first real scan is awaited.
    setServers(servers.value_or(QList<LocalServer>{}));
    setScanned(demo && scanned);
    // Has to follow the change of m_isDemo, as scan() does nothing in demo mode.
    if (!demo && poller().isDemanded())
        poller().lookNow();
}

} // namespace kit
