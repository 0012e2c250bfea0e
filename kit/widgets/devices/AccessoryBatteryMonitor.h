#pragma once

#include "kit/concurrency/Demand.h"
#include "kit/concurrency/ScheduledWork.h"
#include "kit/concurrency/Worker.h"
#include "kit/widgets/devices/AccessoryBattery.h"

#include <QMetaObject>
#include <QObject>
#include <QString>

#include <optional>
#include <vector>

namespace kit {

class AccessorySources;
class PellmarActivity;

// Publishes the accessories' batteries while at least one client demands them: it reads at
// the start, whenever the accessory power sources change, and every minute unless a pause
// holds. Readings run off the main thread and never overlap: requests made while one runs
// are folded into one more reading after it, and a result overtaken by a stop or a change of
// the demonstration list is dropped. Made by the host; main thread only.
class AccessoryBatteryMonitor final : public QObject {
    Q_OBJECT
public:
    static constexpr double interval = 60;
    static constexpr double intervalTolerance = 12;

    // The collaborators must outlive the monitor.
    AccessoryBatteryMonitor(const AccessorySources &sources, PellmarActivity &activity, QObject *parent = nullptr);
    ~AccessoryBatteryMonitor() override;

    const std::vector<AccessoryBattery> &devices() const { return m_devices; }
    bool hasRead() const { return m_hasRead; }
    bool isRunning() const { return m_running; }
    const std::optional<std::vector<AccessoryBattery>> &demo() const { return m_demo; }
    void setDemo(std::optional<std::vector<AccessoryBattery>> demo);

    void demand(const QString &key, bool active);
    void start();
    void stop();
    void read();

Q_SIGNALS:
    void devicesChanged();
    void hasReadChanged();
    void runningChanged();

private:
    void apply(std::vector<AccessoryBattery> devices, int generation);
    void publish(std::vector<AccessoryBattery> devices);
    void setHasRead(bool hasRead);

    const AccessorySources &m_sources;
    PellmarActivity &m_activity;
    std::vector<AccessoryBattery> m_devices;
    bool m_hasRead = false;
    bool m_running = false;
    std::optional<std::vector<AccessoryBattery>> m_demo;
    Demand<> m_demands;
    ScheduledWork m_timer;
    QMetaObject::Connection m_notifications;
    bool m_reading = false;
    bool m_readAgain = false;
    int m_generation = 0;
    // Last, so that a reading in flight ends before what it reads goes.
    Worker m_queue{QStringLiteral("app.orlanthe.kit.accessory-batteries"), Worker::finish};
};

} // namespace kit
