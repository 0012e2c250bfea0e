#pragma once

#include "kit/concurrency/DemandTarget.h"
#include "kit/foundation/AppLauncher.h"
#include "kit/widgets/dev/LocalServer.h"

#include <QList>
#include <QObject>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>

namespace kit {

class Clock;
class DevPoller;
class PellmarActivity;
class Scheduler;

// The local-servers widget's data: the user's development servers, scanned every 10 s while a
// view demands the monitor, one scan at a time and off the UI thread; a scan that finds what is
// shown publishes nothing. It opens a server in the browser and stops one, only while its
// process is still the one the scan found. A demo mode shows a given list instead. The host
// makes one and hands it to the views. UI thread only.
class LocalServersMonitor final : public QObject, public DemandTarget {
    Q_OBJECT
    Q_INTERFACES(kit::DemandTarget)
    Q_PROPERTY(QVariantList servers READ serverItems NOTIFY serversChanged)
    Q_PROPERTY(QVariantList apps READ appItems NOTIFY serversChanged)
    Q_PROPERTY(QVariantList services READ serviceItems NOTIFY serversChanged)
    Q_PROPERTY(bool scanning READ isScanning NOTIFY scanningChanged)
    Q_PROPERTY(bool scanned READ isScanned NOTIFY scannedChanged)
    Q_PROPERTY(bool isDemo READ isDemo NOTIFY demoChanged)
public:
    // Scans off the UI thread and answers on the context's thread through `done`, never for a
    // dead context; none when the servers could not be listed at all. /proc by default,
    // scripted in tests.
    using Scan = std::function<void(QObject *context, std::function<void(std::optional<QList<LocalServer>>)> done)>;
    static Scan direct();

    enum class Force { no, yes };

    static constexpr double interval = 10;
    // A stopped server's process needs a moment to close its socket before it is looked for.
    static constexpr double rescanDelay = 0.7;
    static constexpr double demoStopDelay = 0.9;

    // The collaborators must outlive the monitor.
    LocalServersMonitor(Scan scan, AppLauncher &launcher, PellmarActivity &activity, Scheduler &scheduler,
                        const Clock &clock, QObject *parent = nullptr);
    ~LocalServersMonitor() override;

    const QList<LocalServer> &servers() const { return m_servers; }
    QList<LocalServer> apps() const;
    QList<LocalServer> services() const;
    bool isScanning() const { return m_scanning; }
    bool isScanned() const { return m_scanned; }
    bool isDemo() const { return m_isDemo; }
    // Whether the poller ticks: only while some view demands the monitor.
    bool isPolling() const;
    // Some listed server belongs to the same process, on whichever port.
    bool isListed(const LocalServer &server) const;

    QVariantList serverItems() const;
    QVariantList appItems() const;
    QVariantList serviceItems() const;

    void demand(const QString &key, bool active) override;
    // A look now, demanded or not.
    Q_INVOKABLE void refresh();
    // Starts one scan unless one runs or demo mode is on.
    void scan();
    void open(const LocalServer &server);
    // Sends SIGTERM (SIGKILL when forced) and looks again shortly after; false when nothing was
    // sent: a process id below 2, a process that is gone or no longer the one the scan found.
    bool stop(const LocalServer &server, Force force);
    // The listed server of that id, for views, which hold ids.
    Q_INVOKABLE void open(const QString &id);
    Q_INVOKABLE bool stop(const QString &id, bool force);
    // Demo mode with this list; none leaves it and empties the list.
    void setDemo(const std::optional<QList<LocalServer>> &servers, bool scanned);

Q_SIGNALS:
    void serversChanged();
    void scanningChanged();
    void scannedChanged();
    void demoChanged();

private:
    DevPoller &poller();
    void apply(const std::optional<QList<LocalServer>> &servers);
    void setServers(const QList<LocalServer> &servers);
    void setScanning(bool scanning);
    void setScanned(bool scanned);
    const LocalServer *listed(const QString &id) const;

    Scan m_scan;
    AppLauncher &m_launcher;
    PellmarActivity &m_activity;
    Scheduler &m_scheduler;
    const Clock &m_clock;

    QList<LocalServer> m_servers;
    bool m_scanning = false;
    bool m_scanned = false;
    bool m_isDemo = false;
    std::unique_ptr<DevPoller> m_poller;
};

} // namespace kit
