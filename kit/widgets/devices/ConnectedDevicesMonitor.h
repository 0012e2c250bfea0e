#pragma once

#include "kit/concurrency/Demand.h"
#include "kit/concurrency/ScheduledWork.h"
#include "kit/concurrency/Worker.h"
#include "kit/widgets/devices/ConnectedDevice.h"

#include <QMetaObject>
#include <QObject>
#include <QString>

#include <optional>
#include <vector>

namespace kit {

class AccessorySources;
class PellmarActivity;
class Scheduler;

// Publishes the connected accessories and their batteries while at least one client wants
// them. It reads when watching starts, a quarter second after the last of a burst of changes
// the sources announce, every five minutes as a safety net, and a quarter second after the
// user comes back; nothing is read while a pause holds. A reading that brings a device not
// shown before is followed by one more two seconds later, as a device that just connected
// often reports its batteries a moment after it appears. Reads run off the main thread; a
// result overtaken by a stop or a restart is dropped. A demonstration list stands in for
// readings while it is set. Made by the host; main thread only.
class ConnectedDevicesMonitor final : public QObject {
    Q_OBJECT
public:
    static constexpr double debounceSeconds = 0.25;
    static constexpr double safetySeconds = 300;
    static constexpr double safetyTolerance = 60;
    static constexpr double newDeviceSeconds = 2;

    // The collaborators must outlive the monitor.
    ConnectedDevicesMonitor(const AccessorySources &sources, PellmarActivity &activity, Scheduler &scheduler, QObject *parent = nullptr);
    ~ConnectedDevicesMonitor() override;

    const std::vector<ConnectedDevice> &devices() const { return m_devices; }
    bool hasRead() const { return m_hasRead; }
    bool isWatching() const { return m_watching; }
    const std::optional<std::vector<ConnectedDevice>> &demo() const { return m_demo; }
    void setDemo(std::optional<std::vector<ConnectedDevice>> demo);

    void demand(const QString &key, bool wanted);

Q_SIGNALS:
    void devicesChanged();
    void hasReadChanged();

private:
    void reconsider();
    void start();
    void stop();
    void scheduleRead(double seconds);
    void readNow();
    void apply(std::vector<ConnectedDevice> devices);
    void publish(std::vector<ConnectedDevice> devices);
    void setHasRead(bool hasRead);

    const AccessorySources &m_sources;
    PellmarActivity &m_activity;
    Scheduler &m_scheduler;
    std::vector<ConnectedDevice> m_devices;
    bool m_hasRead = false;
    std::optional<std::vector<ConnectedDevice>> m_demo;
    Demand<> m_wanted;
    bool m_watching = false;
    std::vector<QMetaObject::Connection> m_triggers;
    ScheduledWork m_safetyTimer;
    ScheduledWork m_readWork;
    int m_generation = 0;
    // Last, so that a read in flight ends before what it reads goes.
    Worker m_queue{QStringLiteral("app.orlanthe.devices"), Worker::finish};
};

} // namespace kit
